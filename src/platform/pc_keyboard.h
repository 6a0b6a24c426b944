// The PC keyboard as the show sees it: the controller's last scan code beside the keyboard
// service's 15-entry key queue, with typematic repeat of the key held last. Fed by a front end
// (scripted keys, a window's key events); time passes in frames of 1/70 s.
#pragma once

#include "platform/keyboard_port.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace md::platform {

// A key the front ends can press: its queue entry (character, scan code) and its make code.
struct PcKey {
    std::string_view name; // as written in input scripts: esc, enter, up, down, space, a..z, 0..9
    KeyRead entry;
};

// The key called `name`, if the scripts know it.
std::optional<PcKey> pc_key_named(std::string_view name);

inline constexpr int KEY_QUEUE_SIZE = 15;
inline constexpr int REPEAT_DELAY_FRAMES = 35; // 500 ms before a held key repeats
inline constexpr int REPEAT_PERIOD_FRAMES = 7; // then about 10 repeats a second

class PcKeyboard : public KeyboardPort {
  public:
    std::uint8_t last_scan_code() override { return last_scan_; }
    bool key_available() override { return count_ != 0; }
    KeyRead read_key() override;

    // Make code to the port, the key into the queue (dropped when the queue is full, as the PC
    // does); the key becomes the one that repeats while held.
    void press(const PcKey& key);
    // Break code (make | 0x80) to the port; a held key stops repeating.
    void release(const PcKey& key);
    // The same for any key of a real keyboard: `make` is what the port shows, `entry` what the
    // keyboard service queues (nothing for keys such as Shift, which only change the shift state
    // but still become the key that repeats, so that an earlier key stops repeating).
    void key_down(std::uint8_t make, std::optional<KeyRead> entry);
    void key_up(std::uint8_t make);
    // One frame has passed: the key held last repeats into the queue when its time has come.
    void advance_frame();

    int queued() const { return count_; }

  private:
    void enqueue(KeyRead entry);

    KeyRead queue_[KEY_QUEUE_SIZE] = {};
    int head_ = 0;
    int count_ = 0;
    std::uint8_t last_scan_ = 0;
    struct HeldKey {
        std::uint8_t make;
        std::optional<KeyRead> entry;
    };
    std::optional<HeldKey> held_;
    int frames_to_repeat_ = 0;
};

} // namespace md::platform
