// A Show on test content and recording ports, for tests of single show operations.
#pragma once

#include "show/show.h"
#include "support/recording_ports.h"
#include "support/recording_vga.h"
#include "test_content.h"

#include <memory>

namespace md::test {

struct ShowFixture {
    TestContent storage;
    show::ShowContent content = storage.content();
    RecordingVga vga;
    FakeKeyboard keyboard;
    FakeDos dos;
    RecordingOpl opl;
    std::unique_ptr<show::Show> show =
        std::make_unique<show::Show>(show::Ports{vga, keyboard, dos, opl}, content);
};

} // namespace md::test
