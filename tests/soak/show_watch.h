// The soak's observer of a running Show: at every retrace it checks the show's state (selected
// and playing tune in range, the clock driving the playing tune at its rate, the level meters,
// the playing tune's position in its module) and what is drawn (the back buffer, and the Screen
// through the intro, the menu, the exit transition and the end picture) against the clean
// pictures. It records the first faults and counts what the run went through.
#pragma once

#include "menu_regions.h"
#include "play_position.h"

#include "platform/frame_observer.h"
#include "show/show.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace md::soak {

struct WatchCounts {
    std::uint32_t frames = 0;      // retraces checked
    std::uint32_t switches = 0;    // retraces at which another tune than before was playing
    std::uint32_t exit_frames = 0; // retraces with the exit transition on the Screen
    std::uint32_t end_frames = 0;  // retraces of the end picture
    std::array<std::uint32_t, res::TUNE_COUNT> playing_frames{}; // retraces per playing tune
    std::array<std::uint32_t, res::TUNE_COUNT> selected_frames{};
};

class ShowWatch : public platform::FrameObserver {
  public:
    // `show` must outlive the watch; attach the watch before the show starts.
    explicit ShowWatch(const show::Show& show);
    void retrace_begins(std::uint32_t frame, const platform::VideoState& video) override;

    const std::vector<std::string>& faults() const { return faults_; }
    const WatchCounts& counts() const { return counts_; }

  private:
    void first_retrace();
    void check_state(std::uint32_t frame);
    void check_pictures(std::uint32_t frame, const platform::VideoState& video);
    void fault(std::uint32_t frame, const std::string& what);

    const show::Show& show_;
    bool started_ = false;
    MenuRegions regions_;
    gfx::Image clean_menu_; // the menu picture as start-up left it
    std::array<std::uint8_t, gfx::IMAGE_BYTES> end_pixels_{}; // the end picture with its slogan
    std::array<TrackMap, res::TUNE_COUNT> tracks_;
    std::uint8_t arrows_title_ = 0; // selected_tune at the previous retrace: what the arrows show
    int last_playing_ = 0;
    std::vector<std::string> faults_;
    WatchCounts counts_;
};

} // namespace md::soak
