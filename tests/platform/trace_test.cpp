// Trace lines for each kind of event, with the presence probe told apart from register writes.
#include "platform/headless_vga.h"
#include "platform/opl_register_file.h"
#include "platform/trace.h"
#include "support/recording_ports.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace md::platform {
namespace {

// The file member must stay declared before the log, since members are initialised in that order
// and the log is built from the file.
struct TraceCapture {
    std::FILE* file = std::tmpfile();
    TraceLog log{file};
    ~TraceCapture() { std::fclose(file); }
    std::string text() {
        // Buffered lines are flushed before the rewind, and the characters are then read through
        // an int so that EOF stays distinct from every byte value.
        std::fflush(file);
        std::rewind(file);
        std::string s;
        for (int c; (c = std::fgetc(file)) != EOF;) s.push_back(static_cast<char>(c));
        return s;
    }
};

// All four tracing wrappers share one log, so the expected text also fixes the order of events
// across devices.
TEST(Trace, WritesOneLinePerEventInOrder) {
    TraceCapture t;
    HeadlessVga vga;
    TracingVga tv(vga, t.log);
    test::FakeKeyboard kb;
    // Scan code 0x48 appears in the trace in decimal, as "key 0 72".
    kb.queue.push_back({0, 0x48});
    TracingKeyboard tk(kb, t.log);
    test::FakeDos dos;
    TracingDos td(dos, t.log);
    OplRegisterFile opl(false);
    TracingOpl to(opl, t.log);

    tv.set_graphics_mode();
    const std::uint8_t rgb[3] = {0x3f, 0x00, 0x0a};
    tv.set_dac_entries(16, rgb, 3);
    // No index is passed here, so the trace shows "-" where the call above shows 16.
    tv.write_dac_bytes(rgb, 3);
    // Polls until the retrace begins, then until it ends; however many polls that takes, the trace
    // gets the single line "frame 1".
    while (!tv.in_vertical_retrace()) {
    }
    while (tv.in_vertical_retrace()) {
    }
    // The probe: select 2, data 1, one status read; then a register write with its delay reads.
    to.opl_select(2);
    to.opl_data(1);
    to.opl_status();
    to.opl_select(0xb0);
    // These delay reads, and the 22 after the data, must leave no line; the select and its data
    // together give "opl b0 2a".
    for (int i = 0; i < 6; ++i) to.opl_status();
    to.opl_data(0x2a);
    for (int i = 0; i < 22; ++i) to.opl_status();
    tk.read_key();
    tv.set_text_mode();
    // Text ends at the '$', and newline, return and backslash are escaped to keep the event on one
    // line.
    td.print_text("\nback\\slash\n\r$not printed");
    EXPECT_THROW(td.exit_program(), ProgramExit);

    EXPECT_EQ(t.text(), "mode 13\n"
                        "dac 16 3f000a\n"
                        "dac - 3f000a\n"
                        "frame 1\n"
                        "probe ff\n"
                        "opl b0 2a\n"
                        "key 0 72\n"
                        "mode 03\n"
                        "print \\nback\\\\slash\\n\\r\n"
                        "exit\n");
}

} // namespace
} // namespace md::platform
