// Everything a run of the show in the page needs, like the headless and window rigs: the adapter
// on the frame clock (gated by the audio clock), the PC keyboard fed by the page and by a key
// script, the DOS services (the console is the page's text), the FM chip and the page's outputs.
#pragma once

#include "chip/chip_bus.h"
#include "platform/headless_dos.h"
#include "platform/headless_vga.h"
#include "platform/key_script.h"
#include "platform/pc_keyboard.h"
#include "show/show_state.h"
#include "web/audio_clock_gate.h"
#include "web/canvas_view.h"
#include "web/page_keys.h"
#include "web/page_sound.h"

#include <cstdint>
#include <vector>

namespace md::web {

struct PageRig {
    // `events`: a parsed key script; `hundredths`: the first time-of-day reads.
    PageRig(std::vector<platform::KeyEvent> events, std::vector<std::uint8_t> hundredths,
            double audio_rate);
    PageRig(const PageRig&) = delete;
    PageRig& operator=(const PageRig&) = delete;

    show::Ports ports() { return show::Ports{vga, keyboard, dos, chip}; }

    platform::HeadlessVga vga;
    platform::PcKeyboard keyboard;
    platform::HeadlessDos dos;
    chip::ChipBus chip;
    PageSound sound;
    AudioClockGate gate{sound};
    CanvasView canvas;
    platform::KeyScript script;
    PageKeys keys{keyboard};
};

} // namespace md::web
