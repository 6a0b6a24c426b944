// The JavaScript halves of the bridge calls: each forwards to Module.page (page/page.js).
#include "web/page_bridge.h"

#include "platform/vga_port.h"

#include <emscripten/emscripten.h>

// clang-format off
EM_JS(int, js_parameter, (const char* name, char* out, int capacity), {
    const v = new URLSearchParams(location.search).get(UTF8ToString(name));
    if (v === null) return -1;
    if (out) stringToUTF8(v, out, capacity);
    return lengthBytesUTF8(v);
});
EM_JS(double, js_audio_rate, (), { return Module.page.audioRate(); });
// Suspends the C++ caller until the page's promise resolves; once it has, later calls continue
// without a real wait.
EM_ASYNC_JS(void, js_wait_for_start, (), { await Module.page.started; });
EM_JS(double, js_audio_clock, (), { return Module.page.audioClock(); });
EM_ASYNC_JS(void, js_sleep, (double ms), { await new Promise(r => setTimeout(r, ms)); });
// `samples` is a byte address, and shifting it by 2 gives the index into the float heap. subarray
// makes a view, not a copy, so the page must copy what it keeps.
EM_JS(void, js_post_sound, (const float* samples, int count, double position), {
    Module.page.postSound(HEAPF32.subarray(samples >> 2, (samples >> 2) + count), position);
});
EM_JS(void, js_present, (unsigned frame, unsigned hash, const unsigned char* rgba, int bytes), {
    Module.page.present(frame, hash, HEAPU8.subarray(rgba, rgba + bytes));
});
// Returns -1 for an empty queue, otherwise the flag bits that page_next_key unpacks. A longer name
// is cut to fit `capacity` with its terminator.
EM_JS(int, js_next_key, (char* name, int capacity), {
    const e = Module.page.nextKey();
    if (!e) return -1;
    stringToUTF8(e.code, name, capacity);
    return e.bits;
});
EM_JS(void, js_log_key, (unsigned frame, int make, int down), {
    Module.page.logKey(frame, make, !!down);
});
// A null `error` reaches the page as an empty string.
EM_JS(void, js_show_ended, (int text_mode, const char* error), {
    Module.page.ended(!!text_mode, error ? UTF8ToString(error) : "");
});
EM_JS(void, js_report, (const char* name, double value), {
    Module.page.report(UTF8ToString(name), value);
});
// clang-format on

namespace md::web {

// The first call only measures, the second copies. For "chip" n is 4, the buffer is 5 bytes for
// the terminator, and the resize drops it again. A parameter that is present but empty returns
// true with an empty string; an absent one leaves `value` as it was.
bool page_parameter(const char* name, std::string& value) {
    const int n = js_parameter(name, nullptr, 0);
    if (n < 0) return false;
    value.assign(static_cast<std::size_t>(n) + 1, '\0');
    js_parameter(name, value.data(), n + 1);
    value.resize(static_cast<std::size_t>(n));
    return true;
}

double page_audio_rate() {
    return js_audio_rate();
}

void page_wait_for_start() {
    js_wait_for_start();
}

double page_audio_clock_s() {
    return js_audio_clock();
}

void page_sleep_ms(double ms) {
    js_sleep(ms);
}

// The position crosses as a double, which is exact up to 2^53 samples.
void page_post_sound(const float* samples, std::size_t count, std::uint64_t position) {
    js_post_sound(samples, static_cast<int>(count), static_cast<double>(position));
}

// Four bytes per pixel, 256,000 for the 64,000 pixels of a frame.
void page_present(std::uint32_t frame, std::uint32_t hash, const std::uint8_t* rgba) {
    js_present(frame, hash, rgba, static_cast<int>(platform::SCREEN_BYTES * 4));
}

// Each flag has one bit: 5 = 1 + 4 is a key going down with Ctrl held. When there is no event,
// `event` stays unchanged.
bool page_next_key(PageKeyEvent& event) {
    const int bits = js_next_key(event.name, sizeof event.name);
    if (bits < 0) return false;
    event.down = bits & 1;
    event.shift = bits & 2;
    event.ctrl = bits & 4;
    event.alt = bits & 8;
    event.caps_lock = bits & 16;
    event.num_lock = bits & 32;
    return true;
}

void page_log_key(std::uint32_t frame, std::uint8_t make, bool down) {
    js_log_key(frame, make, down ? 1 : 0);
}

void page_show_ended(bool text_mode, const char* error) {
    js_show_ended(text_mode ? 1 : 0, error);
}

void page_report(const char* name, double value) {
    js_report(name, value);
}

} // namespace md::web
