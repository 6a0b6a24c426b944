// KeyboardPort: the two views the show has of the keyboard, the raw last scan code and the
// buffered key queue of the PC keyboard service. Polled from the frame loop; never calls back.
#pragma once

#include <cstdint>

namespace md::platform {

// One entry of the key queue, as the keyboard service returns it.
struct KeyRead {
    std::uint8_t character; // AL: ASCII code, 0 for cursor keys
    std::uint8_t scan_code; // AH
};

// Scan codes the show and the platforms name.
inline constexpr std::uint8_t SCAN_ESCAPE = 0x01;
inline constexpr std::uint8_t SCAN_ENTER = 0x1C;
inline constexpr std::uint8_t SCAN_UP = 0x48;
inline constexpr std::uint8_t SCAN_DOWN = 0x50;
inline constexpr std::uint8_t SCAN_BREAK = 0x80; // make | 0x80 is the release code

class KeyboardPort {
  public:
    virtual ~KeyboardPort() = default;

    // The last scan code the keyboard sent (make code on press, make | 0x80 on release).
    // Reading it acknowledges nothing and removes nothing from the queue.
    virtual std::uint8_t last_scan_code() = 0;
    // True when a key waits in the queue; the key is not removed.
    virtual bool key_available() = 0;
    // Removes and returns the oldest key; called only after key_available said one waits.
    virtual KeyRead read_key() = 0;
};

// True while the keyboard's last scan code is Escape's make code (Escape held).
inline bool escape_held(KeyboardPort& keyboard) {
    return keyboard.last_scan_code() == SCAN_ESCAPE;
}

} // namespace md::platform
