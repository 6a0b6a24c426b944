#include "app/headless_rig.h"

#include "show/builtin_content.h"
#include "show/show.h"

#include <memory>

namespace md::app {

HeadlessRig::HeadlessRig(const Options& options, std::FILE* out)
    : vga(options.frame_limit), dos(options.hundredths, out), chip(!options.no_chip),
      script_(keyboard, platform::parse_key_script(options.input_script).events) {
    trace_.emplace(options.trace_file, show::Ports{vga, keyboard, dos, chip});
    if (!options.png_dir.empty()) {
        png_.emplace(options.png_dir, options.png_first, options.png_last);
        vga.attach(*png_);
    }
    vga.attach(chip);
    if (!options.wav_file.empty() || !options.vgm_file.empty()) {
        audio_.emplace(options, chip, "musicdisk", "THE MUSICDISK TEAM");
    }
    vga.attach(script_);
    script_.start();
}

HeadlessRig::~HeadlessRig() = default;

show::Ports HeadlessRig::ports() {
    return trace_->ports();
}

int run_show_headless(HeadlessRig& rig) {
    return run_show_headless(rig, show::builtin_show_content());
}

int run_show_headless(HeadlessRig& rig, const show::ShowContent& content) {
    const auto show = std::make_unique<show::Show>(rig.ports(), content);
    try {
        show::run_show(*show);
    } catch (const platform::ProgramExit&) {
        return 0;
    } catch (const platform::FrameLimitReached&) {
        return 3;
    }
}

} // namespace md::app
