// The storm's weather and its key events.
#include "key_storm.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace md::soak {
namespace {

// Every key name the scripts accept, Escape first.
std::vector<platform::PcKey> all_keys() {
    // Escape must stay first: the certain tap uses keys_[0], and one_event leaves out index 0 to
    // avoid Escape.
    std::vector<std::string> names = {"esc", "enter", "up", "down", "space"};
    for (char c = 'a'; c <= 'z'; ++c) names.emplace_back(1, c);
    for (char c = '0'; c <= '9'; ++c) names.emplace_back(1, c);
    std::vector<platform::PcKey> keys;
    for (const std::string& n : names) {
        const auto key = platform::pc_key_named(n);
        if (!key) throw std::logic_error("the keyboard does not know key " + n);
        keys.push_back(*key);
    }
    return keys;
}

constexpr std::uint32_t WEATHER_MIN_FRAMES = 70; // a stretch lasts one to twenty seconds
constexpr std::uint32_t WEATHER_MAX_FRAMES = 1400;
constexpr std::uint32_t LONGEST_HOLD_FRAMES = 120; // past the 35-frame repeat delay
constexpr int STORM_MAX_EVENTS = 5;                // per frame
constexpr unsigned DRIZZLE_ONE_IN = 25;            // frames per event, on average

} // namespace

KeyStorm::KeyStorm(platform::PcKeyboard& keyboard, std::uint32_t seed, std::uint32_t escape_from)
    : keyboard_(keyboard), rng_(seed), escape_from_(escape_from), keys_(all_keys()) {}

// All chance comes from rng_, so adding, removing or reordering a draw changes the rest of the
// storm for a given seed.
void KeyStorm::retrace_begins(std::uint32_t frame, const platform::VideoState&) {
    // weather_until_ starts at 0, so the first call already draws the weather. A stretch lasts 70
    // to 1399 frames, as the remainder never reaches 1330.
    if (frame >= weather_until_) {
        weather_ = static_cast<Weather>(rng_() % 3);
        weather_until_ =
            frame + WEATHER_MIN_FRAMES +
            static_cast<std::uint32_t>(rng_() % (WEATHER_MAX_FRAMES - WEATHER_MIN_FRAMES));
    }
    std::uint32_t events = 0;
    // Releases that are due come first, so a held key's repeats end when planned.
    for (auto it = held_.begin(); it != held_.end();) {
        if (it->release_frame > frame) {
            ++it;
            continue;
        }
        keyboard_.release(it->key);
        ++counts_.releases;
        ++events;
        it = held_.erase(it);
    }
    // Retraces count from 1, so an escape_from_ of 0 is raised to 1; otherwise the certain tap
    // would never come.
    if (frame == std::max<std::uint32_t>(escape_from_, 1)) {
        keyboard_.press(keys_[0]);
        keyboard_.release(keys_[0]);
        ++counts_.taps;
        ++events;
    }
    int n = 0;
    if (weather_ == Weather::Storm) n = static_cast<int>(rng_() % (STORM_MAX_EVENTS + 1));
    if (weather_ == Weather::Drizzle) n = rng_() % DRIZZLE_ONE_IN == 0 ? 1 : 0;
    for (int i = 0; i < n; ++i) one_event(frame);
    // A tap counts as one event here, though it sends both a press and a release.
    counts_.busiest_frame = std::max(counts_.busiest_frame, events + static_cast<std::uint32_t>(n));
}

void KeyStorm::one_event(std::uint32_t frame) {
    // Before escape_from_ the draw covers indices 1 and up; from then on Escape can be drawn like
    // the others.
    const std::size_t first = frame >= escape_from_ ? 0 : 1;
    const platform::PcKey& key = keys_[first + rng_() % (keys_.size() - first)];
    // Two draws in three are taps; the rest are held.
    if (rng_() % 3 != 0) {
        keyboard_.press(key);
        keyboard_.release(key);
        ++counts_.taps;
        return;
    }
    keyboard_.press(key);
    ++counts_.presses;
    // The release falls 1 to 120 frames later, never in the pressing frame: a press at frame 100
    // ends between 101 and 220. A key may be listed twice, and each entry sends its own release.
    held_.push_back({key, frame + 1 + static_cast<std::uint32_t>(rng_() % LONGEST_HOLD_FRAMES)});
}

} // namespace md::soak
