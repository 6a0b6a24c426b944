/*
 * Sets up the show's devices without a display, lends them to a Show and turns the way the run
 * ends into an exit status. The constructor hangs the optional trace, picture and sound outputs on
 * the devices, ports() hands out the devices or their tracing wrappers, and run_show_headless
 * plays a Show through them until an exception stops it.
 */
#include "frontend/headless_rig.h"

#include "show/builtin_content.h"
#include "show/show.h"

#include <memory>

#include <cerrno>
#include <cstring>

namespace md {

HeadlessRig::HeadlessRig(const Options& options, std::FILE* out)
    : vga(options.frame_limit), dos(options.hundredths, out), chip(!options.no_chip),
      script_(keyboard, parse_key_script(options.input_script).events) {
    if (!options.trace_file.empty()) {
        trace_file_ = std::fopen(options.trace_file.c_str(), "w");
        if (!trace_file_) {
            throw OutputError{"cannot write trace file " + options.trace_file + ": " +
                              std::strerror(errno)};
        }
        trace_.emplace(trace_file_);
        trace_vga_.emplace(vga, *trace_);
        trace_keyboard_.emplace(keyboard, *trace_);
        trace_dos_.emplace(dos, *trace_);
        // The four wrappers write to one shared trace, so calls to different devices land in the
        // same file.
        trace_opl_.emplace(chip, *trace_);
    }
    if (!options.png_dir.empty()) {
        png_.emplace(options.png_dir, options.png_first, options.png_last);
        // Observers attach to the device itself, not to its tracing wrapper.
        vga.attach(*png_);
    }
    vga.attach(chip);
    if (!options.wav_file.empty() || !options.vgm_file.empty()) {
        audio_.emplace(options, chip, "musicdisk", "THE MUSICDISK TEAM");
    }
    vga.attach(script_);
    script_.start();
}

HeadlessRig::~HeadlessRig() {
    // Null unless a trace was asked for.
    if (trace_file_) std::fclose(trace_file_);
}

Ports HeadlessRig::ports() {
    // The constructor fills all four wrappers along with trace_, so this one test covers them.
    if (trace_) return Ports{*trace_vga_, *trace_keyboard_, *trace_dos_, *trace_opl_};
    return Ports{vga, keyboard, dos, chip};
}

int run_show_headless(HeadlessRig& rig) {
    return run_show_headless(rig, builtin_show_content());
}

int run_show_headless(HeadlessRig& rig, const ShowContent& content) {
    const auto show = std::make_unique<Show>(rig.ports(), content);
    try {
        run_show(*show);
    } catch (const ProgramExit&) {
        return 0;
    } catch (const FrameLimitReached&) {
        // A status of its own tells a run cut off by the frame limit from one that ended by
        // itself; other exceptions pass through to the caller.
        return 3;
    }
}

} // namespace md
