// Parser and player of scripted key events.
#include "platform/key_script.h"

#include <algorithm>
#include <charconv>

namespace md::platform {
namespace {

// The result still points into the caller's text, so it is valid only while that text lives.
std::string_view trim(std::string_view s) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

// One event, or an error message naming what is wrong with it.
std::string parse_event(std::string_view item, KeyEvent& out) {
    const std::size_t c1 = item.find(':');
    // Without a first colon c2 is npos too, so one test rejects items with fewer or more than two
    // colons.
    const std::size_t c2 = c1 == std::string_view::npos ? c1 : item.find(':', c1 + 1);
    if (c2 == std::string_view::npos || item.find(':', c2 + 1) != std::string_view::npos) {
        return "expected FRAME:ACTION:KEY";
    }
    const std::string_view frame = item.substr(0, c1);
    const std::string_view action = item.substr(c1 + 1, c2 - c1 - 1);
    const std::string_view key = item.substr(c2 + 1);

    std::uint32_t n = 0;
    const auto [end, ec] = std::from_chars(frame.data(), frame.data() + frame.size(), n);
    // from_chars stops at the first non-digit, so "12x" fails the end test; a number beyond 32
    // bits fails through ec.
    if (frame.empty() || ec != std::errc() || end != frame.data() + frame.size()) {
        return "frame '" + std::string(frame) + "' is not a whole number of frames";
    }
    out.frame = n;
    if (action == "press") {
        out.action = KeyEvent::Press;
    } else if (action == "release") {
        out.action = KeyEvent::Release;
    } else if (action == "tap") {
        out.action = KeyEvent::Tap;
    } else {
        return "unknown action '" + std::string(action) + "' (press, release or tap)";
    }
    const auto k = pc_key_named(key);
    if (!k) return "unknown key '" + std::string(key) + "' (esc, enter, up, down, space, a-z, 0-9)";
    out.key = *k;
    return {};
}

} // namespace

KeyScriptParse parse_key_script(std::string_view text) {
    KeyScriptParse result;
    std::size_t index = 0;
    while (!text.empty()) {
        const std::size_t sep = text.find_first_of(",\n");
        const std::string_view item = trim(text.substr(0, sep));
        text = sep == std::string_view::npos ? std::string_view{} : text.substr(sep + 1);
        // Blank items, as after a trailing comma, are not counted in the event number an error
        // reports.
        if (item.empty()) continue;
        ++index;
        KeyEvent e{};
        const std::string error = parse_event(item, e);
        if (!error.empty()) {
            // One bad event voids the whole script, including the good events before it.
            result.events.clear();
            result.error =
                "event " + std::to_string(index) + " '" + std::string(item) + "': " + error;
            return result;
        }
        result.events.push_back(e);
    }
    // apply_through stops at the first later event, so it needs ascending frames; the stable sort
    // keeps "5:press:a,5:release:a" from being swapped.
    std::stable_sort(result.events.begin(), result.events.end(),
                     [](const KeyEvent& a, const KeyEvent& b) { return a.frame < b.frame; });
    return result;
}

KeyScript::KeyScript(PcKeyboard& keyboard, std::vector<KeyEvent> events)
    : keyboard_(keyboard), events_(std::move(events)) {}

void KeyScript::start() {
    apply_through(0);
}

void KeyScript::retrace_begins(std::uint32_t frame, const VideoState&) {
    // Repeats come first, so a key pressed in this frame has its full delay of 35 frames counted
    // from the next one.
    keyboard_.advance_frame();
    apply_through(frame);
}

void KeyScript::apply_through(std::uint32_t frame) {
    // next_ only moves forward, so each event is applied once.
    for (; next_ < events_.size() && events_[next_].frame <= frame; ++next_) {
        const KeyEvent& e = events_[next_];
        // A tap passes both tests: tapping "a" queues one entry if there is room, leaves 0x9E as
        // the last scan code and does not repeat.
        if (e.action != KeyEvent::Release) keyboard_.press(e.key);
        if (e.action != KeyEvent::Press) keyboard_.release(e.key);
    }
}

} // namespace md::platform
