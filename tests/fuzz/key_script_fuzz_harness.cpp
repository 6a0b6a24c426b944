// The key-script fuzz harness: parse, write the events back as a script and parse again, then
// play the events frame by frame into a PcKeyboard and drain its queue, checking every entry.
#include "key_script_fuzz_harness.h"

#include "platform/key_script.h"
#include "platform/video_state.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace md::fuzz {
namespace {

// Frames of a parsed script that the harness plays; later ones are only parsed.
constexpr std::size_t PLAYED_FRAMES = 64;

[[noreturn]] void broken(const char* what) {
    std::fprintf(stderr, "key script fuzz: %s\n", what);
    std::abort();
}

const char* action_name(platform::KeyEvent::Action a) {
    switch (a) {
    case platform::KeyEvent::Press:
        return "press";
    case platform::KeyEvent::Release:
        return "release";
    case platform::KeyEvent::Tap:
        return "tap";
    }
    broken("an event with no known action");
}

bool same_key(const platform::PcKey& a, const platform::PcKey& b) {
    return a.name == b.name && a.entry.character == b.entry.character &&
           a.entry.scan_code == b.entry.scan_code;
}

// Whether `scan` is the make code (or break code, make | 0x80) of a key the script names.
bool known_scan_code(std::uint8_t scan, const std::vector<platform::KeyEvent>& events) {
    for (const platform::KeyEvent& e : events) {
        if ((scan & ~platform::SCAN_BREAK) == e.key.entry.scan_code) return true;
    }
    return false;
}

// Whether `k` is the queue entry of a key the script names.
bool known_entry(platform::KeyRead k, const std::vector<platform::KeyEvent>& events) {
    for (const platform::KeyEvent& e : events) {
        if (k.character == e.key.entry.character && k.scan_code == e.key.entry.scan_code)
            return true;
    }
    return false;
}

void check_accepted(const platform::KeyScriptParse& parsed) {
    std::string written;
    for (std::size_t i = 0; i < parsed.events.size(); ++i) {
        const platform::KeyEvent& e = parsed.events[i];
        if (i > 0 && e.frame < parsed.events[i - 1].frame) broken("events out of frame order");
        const auto named = platform::pc_key_named(e.key.name);
        if (!named || !same_key(*named, e.key)) broken("an event's key is not the key it names");
        written += std::to_string(e.frame) + ":" + action_name(e.action) + ":" +
                   std::string(e.key.name) + (i % 2 ? "\n" : " , ");
    }
    const platform::KeyScriptParse again = platform::parse_key_script(written);
    if (!again.error.empty()) broken("the written form of an accepted script is refused");
    if (again.events.size() != parsed.events.size()) broken("the written form lost events");
    for (std::size_t i = 0; i < again.events.size(); ++i) {
        const platform::KeyEvent& a = parsed.events[i];
        const platform::KeyEvent& b = again.events[i];
        if (a.frame != b.frame || a.action != b.action || !same_key(a.key, b.key))
            broken("the written form reads back as other events");
    }
}

void play(const std::vector<platform::KeyEvent>& events) {
    static const platform::VideoState video{};
    platform::PcKeyboard keyboard;
    platform::KeyScript script(keyboard, events);
    script.start();
    std::size_t frames = 0;
    for (std::size_t i = 0; i < events.size() && frames < PLAYED_FRAMES; ++i) {
        if (i > 0 && events[i].frame == events[i - 1].frame) continue;
        if (events[i].frame == 0) continue; // applied by start()
        script.retrace_begins(events[i].frame, video);
        ++frames;
        if (keyboard.queued() < 0 || keyboard.queued() > platform::KEY_QUEUE_SIZE)
            broken("key queue count outside 0..15");
        const std::uint8_t scan = keyboard.last_scan_code();
        if (scan != 0 && !known_scan_code(scan, events))
            broken("last scan code of no key the script pressed");
        // Drain every other frame so that both a full queue and an emptied one are seen.
        if (frames % 2 == 0) continue;
        int read = 0;
        while (keyboard.key_available()) {
            const platform::KeyRead k = keyboard.read_key();
            if (!known_entry(k, events)) broken("queued entry of no key the script pressed");
            if (++read > platform::KEY_QUEUE_SIZE) broken("more keys read than the queue holds");
        }
    }
}

} // namespace

bool fuzz_one_key_script(std::string_view text) {
    const platform::KeyScriptParse parsed = platform::parse_key_script(text);
    if (!parsed.error.empty()) {
        if (!parsed.events.empty()) broken("a refused script still gave events");
        if (parsed.error.rfind("event ", 0) != 0) broken("a refusal that names no event");
        return false;
    }
    check_accepted(parsed);
    play(parsed.events);
    return true;
}

} // namespace md::fuzz
