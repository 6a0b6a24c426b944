// The calls between the program and its page: the only place that crosses into JavaScript (the
// page's side is page/page.js, on Module.page). Plain functions; the two that wait hand the
// browser its turn while the show is suspended (the build uses Asyncify for that).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace md::web {

// The value of the page's URL parameter `name`, or nothing when it is absent.
bool page_parameter(const char* name, std::string& value);

// The sample rate of the page's audio output.
double page_audio_rate();
// Waits until the visitor's start gesture has started the sound; from then the audio clock runs.
void page_wait_for_start();
// Seconds the audio output has played since the start (its hardware clock, not the wall clock).
double page_audio_clock_s();
// Hands the browser its turn for `ms` milliseconds.
void page_sleep_ms(double ms);

// `count` output samples that play from stream sample `position` on.
void page_post_sound(const float* samples, std::size_t count, std::uint64_t position);
// The frame `frame` as 320x200 RGBA, with its Screen/DAC hash.
void page_present(std::uint32_t frame, std::uint32_t hash, const std::uint8_t* rgba);
// The next key event the page has seen: false when there is none.
struct PageKeyEvent {
    char name[32]; // the physical key's standard name
    bool down, shift, ctrl, alt, caps_lock, num_lock;
};
bool page_next_key(PageKeyEvent& event);
// A key stroke that reached the PC keyboard at `frame` (for the test hook's key log).
void page_log_key(std::uint32_t frame, std::uint8_t make, bool down);
// The show has ended: the console text stands in place of the picture, the sound stops.
void page_show_ended(bool text_mode, const char* error);
// One measured figure for the page's test hook.
void page_report(const char* name, double value);

} // namespace md::web
