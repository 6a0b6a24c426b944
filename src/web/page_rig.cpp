// The order the page's observers hear each retrace in.
#include "web/page_rig.h"

#include <cstdio>

namespace md::web {

PageRig::PageRig(std::vector<platform::KeyEvent> events, std::vector<std::uint8_t> hundredths,
                 double audio_rate)
    : dos(std::move(hundredths), stdout), sound(audio_rate), script(keyboard, std::move(events)) {
    // The wait first; then the picture as the retrace found it, the chip's samples for the frame
    // before, their hand-over, and last the keys: the script's, then the page's.
    vga.attach(gate);
    vga.attach(canvas);
    chip.attach_samples(&sound);
    vga.attach(chip);
    vga.attach(sound);
    vga.attach(script);
    vga.attach(keys);
    script.start();
}

} // namespace md::web
