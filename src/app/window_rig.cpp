// Assembling a windowed run, and ending it: the show's own quit, a close request turned into that
// quit, or the frame limit.
#include "app/window_rig.h"

#include "app/desktop_link.h"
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
    trace_.emplace(options.trace_file, show::Ports{vga, keyboard, dos, chip});
    if (!options.png_dir.empty()) {
        png_.emplace(options.png_dir, options.png_first, options.png_last);
        vga.attach(*png_);
    }
    // The chip renders each frame's samples at its retrace: into the files, and through the
    // resampler to the device, before the pacer reads how far the sound runs ahead.
    vga.attach(chip);
    const outputs::AudioFiles files = audio_files(options, "musicdisk", "THE MUSICDISK TEAM");
    if (files.any()) {
        audio_.emplace(files, chip);
    }
    if (sound) device_path_.emplace(chip, sound->feed());
    // The script first: it lets a held key repeat, then the window's own keys come in.
    vga.attach(script_);
    vga.attach(static_cast<platform::FrameObserver&>(*window));
    vga.attach(static_cast<realtime::DisplayModeObserver&>(*window));
    script_.start();
}

WindowRig::~WindowRig() = default;

void WindowRig::finish() {
    if (audio_) audio_->finish();
}

show::Ports WindowRig::ports() {
    return trace_->ports();
}

int run_show_on(WindowRig& rig) {
    const auto show = std::make_unique<show::Show>(rig.ports(), show::builtin_show_content());
    try {
        try {
            show::run_show(*show);
        } catch (const desktop::WindowClosed&) {
            show::quit_show(*show); // the show's own way out: chip silenced, text mode, sign-off
        }
    } catch (const platform::ProgramExit&) {
        return 0;
    } catch (const platform::FrameLimitReached&) {
        return 3;
    }
}

int run_show_window(const Options& options, std::FILE* err) {
    const desktop::Desktop* desktop = find_desktop("the window mode", err);
    if (!desktop) return 1;
    try {
        WindowRig rig(*desktop, options, stdout, err);
        const int status = run_show_on(rig);
        rig.finish();
        if (status == 3) {
            std::fprintf(err, "musicdisk: stopped after %u frames (--frames)\n",
                         options.frame_limit);
        }
        return status;
    } catch (const desktop::NoDisplay& e) {
        std::fprintf(err, "musicdisk: cannot open a window (%s); try --headless\n",
                     e.reason.c_str());
        return 1;
    }
}

} // namespace md::app
