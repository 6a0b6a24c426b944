// Assembling a windowed run, and ending it: the show's own quit, a close request turned into that
// quit, or the frame limit.
#include "app/window_rig.h"

#include "app/desktop_link.h"
#include "app/exit_status.h"
#include "platform/headless_vga.h"
#include "show/builtin_content.h"
#include "show/show.h"

namespace md::app {

WindowRig::WindowRig(const desktop::Desktop& desktop, const Options& options, std::FILE* out,
                     std::FILE* err)
    : vga(clock, options.frame_limit_given ? options.frame_limit : 0), dos(options.hundredths, out),
      chip(!options.no_chip), window(desktop.open_window(keyboard, options.smooth)),
      script_(keyboard, platform::parse_key_script(options.input_script).events) {
    if (!options.no_sound) sound = open_sound_or_warn(desktop, err);
    if (sound) vga.follow(sound->feed());
    outputs_.emplace(options, show::Ports{vga, keyboard, dos, chip}, vga, chip,
                     show_audio_files(options));
    // The chip renders each frame's samples at its retrace: into the files, and through the
    // resampler to the device, before the pacer reads how far the sound runs ahead.
    if (sound) device_path_.emplace(chip, sound->feed());
    // The script first: it lets a held key repeat, then the window's own keys come in.
    vga.attach(script_);
    vga.attach(static_cast<platform::FrameObserver&>(*window));
    vga.attach(static_cast<realtime::DisplayModeObserver&>(*window));
    vga.attach(stop_to_quit_);
    script_.start();
}

WindowRig::~WindowRig() = default;

void WindowRig::finish() {
    outputs_->finish();
}

show::Ports WindowRig::ports() {
    return outputs_->ports();
}

show::RunEnd run_show_on(WindowRig& rig) {
    const auto show = std::make_unique<show::Show>(rig.ports(), show::builtin_show_content());
    return show::run_to_exit(*show);
}

int run_show_window(const Options& options, std::FILE* err) {
    const desktop::Desktop* desktop = find_desktop("the window mode", err);
    if (!desktop) return 1;
    try {
        WindowRig rig(*desktop, options, stdout, err);
        const show::RunEnd end = run_show_on(rig);
        rig.finish();
        return exit_status(end, rig.stop.signal(), options, err);
    } catch (const desktop::NoDisplay& e) {
        std::fprintf(err, "musicdisk: cannot open a window (%s); try --headless\n",
                     e.reason.c_str());
        return 1;
    }
}

} // namespace md::app
