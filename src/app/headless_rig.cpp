/*
 * Runs the show on a virtual clock and collects what it produces. The constructor attaches
 * observers to the vga, which do their work at the retraces: video progress, scripted keys, the
 * stop check. run_show_headless builds the show on the rig's ports and plays it out; finish() must
 * follow, to complete the files and report their errors.
 */
#include "app/headless_rig.h"

#include "app/progress_line.h"
#include "app/stop_request.h"
#include "app/video_link.h"
#include "show/builtin_content.h"
#include "show/show.h"

#include <chrono>
#include <memory>

namespace md::app {

// While a video is made: a progress line on a terminal, and Ctrl+C stops the run between frames.
class VideoWatch : public platform::FrameObserver {
  public:
    VideoWatch(std::string name, const outputs::VideoFile& video)
        : name_(std::move(name)), video_(video), progress_(stderr),
          start_(std::chrono::steady_clock::now()) {}
    void retrace_begins(std::uint32_t frame, const platform::VideoState&) override {
        // The throw leaves the show's run from inside an observer. The line is cleared first, so
        // that the caller's message does not land on the progress text.
        if (stop_.requested()) {
            progress_.clear();
            throw StopRequested{};
        }
        // Twice per second of the show, 35 being half of 70 frames. Frame 700 reached after 2.5 s
        // of real time reads 10.0 s and 4.0x.
        if (frame % 35 != 0) return;
        const double shown = frame / 70.0;
        const double took =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
        char text[160];
        std::snprintf(text, sizeof text,
                      "video: %s  %.1f s of the show, %llu frames, %.1fx real time", name_.c_str(),
                      shown, static_cast<unsigned long long>(video_.frames_encoded()),
                      took > 0 ? shown / took : 0.0);
        progress_.note(text);
    }
    // The run is over: the terminal's line is free for what follows.
    void done() { progress_.clear(); }

  private:
    std::string name_;
    const outputs::VideoFile& video_;
    StopRequest stop_;
    ProgressLine progress_;
    std::chrono::steady_clock::time_point start_;
};

HeadlessRig::HeadlessRig(const Options& options, std::FILE* out)
    : vga(options.frame_limit), dos(options.hundredths, out), chip(!options.no_chip),
      script_(keyboard, platform::parse_key_script(options.input_script).events),
      outputs_(options, show::Ports{vga, keyboard, dos, chip}, vga, chip,
               show_audio_files(options)) {
    if (!options.video_file.empty()) { // after the sound file: it takes the samples too
        video_.emplace(
            open_video_file(options.video_file,
                            outputs::VideoSettings{options.video_width, options.video_height,
                                                   options.video_fps}),
            chip, vga);
        // The watch keeps a reference to the video's file, so video_ must be filled first and stay
        // in place while the watch is in use.
        video_watch_ = std::make_unique<VideoWatch>(options.video_file, video_->file());
        vga.attach(*video_watch_);
    }
    vga.attach(script_);
    // Last, as the window's close request: the frame's samples are taken before the quit.
    if (!video_) vga.attach(stop_to_quit_);
    script_.start();
}

HeadlessRig::~HeadlessRig() = default;

void HeadlessRig::finish() {
    if (video_watch_) video_watch_->done();
    outputs_.finish();
    if (video_) video_->finish();
}

show::Ports HeadlessRig::ports() {
    return outputs_.ports();
}

show::RunEnd run_show_headless(HeadlessRig& rig) {
    return run_show_headless(rig, show::builtin_show_content());
}

show::RunEnd run_show_headless(HeadlessRig& rig, const show::ShowContent& content) {
    // The show is destroyed when this returns, before the caller has the rig complete the files.
    const auto show = std::make_unique<show::Show>(rig.ports(), content);
    return show::run_to_exit(*show);
}

} // namespace md::app
