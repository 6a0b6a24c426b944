// The per-retrace checks of a running Show.
#include "show_watch.h"

#include "gfx/level_bars.h"
#include "platform/video_state.h"
#include "show/exit_transition.h"
#include "show/menu.h"

#include <algorithm>
#include <cstring>

namespace md::soak {
namespace {

constexpr std::size_t KEPT_FAULTS = 20;

// Whether rows [first, end) of `image` hold `colour` in columns [0, columns).
bool rows_are(gfx::ConstImageView image, int first, int end, int columns, std::uint8_t colour) {
    for (int y = std::max(first, 0); y < std::min(end, platform::SCREEN_HEIGHT); ++y) {
        const auto row = image.begin() + static_cast<std::ptrdiff_t>(y) * gfx::IMAGE_PITCH;
        if (std::any_of(row, row + columns, [colour](std::uint8_t v) { return v != colour; }))
            return false;
    }
    return true;
}

} // namespace

ShowWatch::ShowWatch(const show::Show& show) : show_(show) {}

void ShowWatch::retrace_begins(std::uint32_t frame, const platform::VideoState& video) {
    if (!started_) first_retrace();
    ++counts_.frames;
    check_state(frame);
    check_pictures(frame, video);
    arrows_title_ = show_.state.selected_tune;
}

void ShowWatch::first_retrace() {
    // Start-up has run: the menu picture is composed, the slogan drawn, the SineTable built.
    started_ = true;
    regions_ = menu_regions(show_);
    clean_menu_ = show_.menu_picture;
    std::copy_n(show_.end_picture.begin() + gfx::RAW_IMAGE_PIXELS, gfx::IMAGE_BYTES,
                end_pixels_.begin());
    for (int i = 0; i < res::TUNE_COUNT; ++i) tracks_[i] = map_tracks(show_.tunes[i].module);
}

void ShowWatch::fault(std::uint32_t frame, const std::string& what) {
    if (faults_.size() < KEPT_FAULTS)
        faults_.push_back("frame " + std::to_string(frame) + ": " + what);
}

void ShowWatch::check_state(std::uint32_t frame) {
    const show::ShowState& s = show_.state;
    const music::Player& player = show_.player;
    if (s.selected_tune > show::LAST_TUNE)
        fault(frame, "selected_tune " + std::to_string(s.selected_tune));
    if (s.playing_tune > show::LAST_TUNE) {
        fault(frame, "playing_tune " + std::to_string(s.playing_tune));
        return;
    }
    const int playing = s.playing_tune;
    ++counts_.playing_frames[playing];
    if (s.selected_tune <= show::LAST_TUNE) ++counts_.selected_frames[s.selected_tune];
    if (playing != last_playing_) ++counts_.switches;
    last_playing_ = playing;

    if (player.current_tune != &show_.tunes[playing])
        fault(frame, "current_tune is not the block of playing tune " + std::to_string(playing));
    const music::TickRatePair want = show_.content.tick_rate_pairs[playing];
    if (player.active_rate_pair.a != want.a || player.active_rate_pair.b != want.b)
        fault(frame, "active_rate_pair is not the pair of playing tune " + std::to_string(playing));
    for (std::size_t ch = 0; ch < music::CHANNEL_COUNT; ++ch) {
        if (player.level_meters[ch] > gfx::LEVEL_MAX)
            fault(frame, "level meter " + std::to_string(ch) + " at " +
                             std::to_string(player.level_meters[ch]));
    }
    if (const std::string p = check_play_position(show_.tunes[playing], tracks_[playing]);
        !p.empty())
        fault(frame, "tune " + std::to_string(playing + 1) + ": " + p);
    if (show_.menu_picture != clean_menu_) fault(frame, "the clean menu picture was drawn on");
}

void ShowWatch::check_pictures(std::uint32_t frame, const platform::VideoState& video) {
    const show::ShowState& s = show_.state;
    // The back buffer holds the last menu frame's drawing: the rising sprites and the arrows
    // where their state says they were drawn, the arrows beside the title selected then.
    const RegionCheck back{rising_boxes(show_), arrow_boxes(show_, arrows_title_), 0,
                           platform::SCREEN_HEIGHT, s.exit_started != 0};
    if (const std::string f = check_regions(regions_, show_.back_buffer, clean_menu_, back);
        !f.empty())
        fault(frame, "back buffer: " + f);

    const gfx::ConstImageView screen{video.screen};
    if (s.end_fade_step != 0) {
        ++counts_.end_frames;
        if (!std::equal(screen.begin(), screen.end(), end_pixels_.begin()))
            fault(frame, "the Screen is not the end picture");
        return;
    }
    if (s.collapse_offset <= gfx::IMAGE_PITCH) {
        // Intro, flashes and browsing (and the frame that read Escape): a copy of an earlier
        // back buffer, so the moving sprites may stand anywhere in their regions.
        if (const std::string f = check_regions(regions_, screen, clean_menu_, {}); !f.empty())
            fault(frame, "Screen: " + f);
        return;
    }
    // The exit transition as its last frame drew it: black, a line, the band, a line, black.
    ++counts_.exit_frames;
    const int k = s.collapse_offset / gfx::IMAGE_PITCH;
    const int line_columns = platform::SCREEN_WIDTH - 1;
    if (!rows_are(screen, 0, k - 1, platform::SCREEN_WIDTH, 0) ||
        !rows_are(screen, 201 - k, platform::SCREEN_HEIGHT, platform::SCREEN_WIDTH, 0))
        fault(frame, "Screen: the margins of exit row " + std::to_string(k) + " are not black");
    if (!rows_are(screen, k - 1, k, line_columns, show::LINE_COLOUR) ||
        !rows_are(screen, 200 - k, 201 - k, line_columns, show::LINE_COLOUR))
        fault(frame, "Screen: the lines of exit row " + std::to_string(k) + " are missing");
    const RegionCheck band{std::nullopt, std::nullopt, k, 200 - k, true};
    if (const std::string f = check_regions(regions_, screen, clean_menu_, band); !f.empty())
        fault(frame, "Screen band: " + f);
}

} // namespace md::soak
