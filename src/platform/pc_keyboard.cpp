// Key queue and typematic repeat of the PC keyboard service.
#include "platform/pc_keyboard.h"

#include <array>

namespace md::platform {
namespace {

// Queue entries of the keys scripts can name: the keyboard service's character code and the
// controller's set-1 make code for an unshifted key.
constexpr std::array<PcKey, 40> KEYS = {{
    {"esc", {27, 0x01}},   {"enter", {13, 0x1C}}, {"up", {0, 0x48}},  {"down", {0, 0x50}},
    {"space", {32, 0x39}}, {"a", {'a', 0x1E}},    {"b", {'b', 0x30}}, {"c", {'c', 0x2E}},
    {"d", {'d', 0x20}},    {"e", {'e', 0x12}},    {"f", {'f', 0x21}}, {"g", {'g', 0x22}},
    {"h", {'h', 0x23}},    {"i", {'i', 0x17}},    {"j", {'j', 0x24}}, {"k", {'k', 0x25}},
    {"l", {'l', 0x26}},    {"m", {'m', 0x32}},    {"n", {'n', 0x31}}, {"o", {'o', 0x18}},
    {"p", {'p', 0x19}},    {"q", {'q', 0x10}},    {"r", {'r', 0x13}}, {"s", {'s', 0x1F}},
    {"t", {'t', 0x14}},    {"u", {'u', 0x16}},    {"v", {'v', 0x2F}}, {"w", {'w', 0x11}},
    {"x", {'x', 0x2D}},    {"y", {'y', 0x15}},    {"z", {'z', 0x2C}}, {"1", {'1', 0x02}},
    {"2", {'2', 0x03}},    {"3", {'3', 0x04}},    {"4", {'4', 0x05}}, {"5", {'5', 0x06}},
    {"6", {'6', 0x07}},    {"7", {'7', 0x08}},    {"8", {'8', 0x09}}, {"9", {'9', 0x0A}},
}};
constexpr PcKey KEY_0 = {"0", {'0', 0x0B}};

} // namespace

std::optional<PcKey> pc_key_named(std::string_view name) {
    if (name == KEY_0.name) return KEY_0;
    for (const PcKey& k : KEYS) {
        if (k.name == name) return k;
    }
    return std::nullopt;
}

KeyRead PcKeyboard::read_key() {
    // Callers ask only after key_available(); an empty queue answers a null entry.
    if (count_ == 0) return {0, 0};
    KeyRead k = queue_[head_];
    head_ = (head_ + 1) % KEY_QUEUE_SIZE;
    --count_;
    return k;
}

void PcKeyboard::enqueue(KeyRead entry) {
    if (count_ == KEY_QUEUE_SIZE) return;
    queue_[(head_ + count_) % KEY_QUEUE_SIZE] = entry;
    ++count_;
}

void PcKeyboard::press(const PcKey& key) {
    key_down(key.entry.scan_code, key.entry);
}

void PcKeyboard::release(const PcKey& key) {
    key_up(key.entry.scan_code);
}

void PcKeyboard::key_down(std::uint8_t make, std::optional<KeyRead> entry) {
    last_scan_ = make;
    if (entry) enqueue(*entry);
    held_ = HeldKey{make, entry};
    frames_to_repeat_ = REPEAT_DELAY_FRAMES;
}

void PcKeyboard::key_up(std::uint8_t make) {
    last_scan_ = static_cast<std::uint8_t>(make | SCAN_BREAK);
    if (held_ && held_->make == make) held_.reset();
}

void PcKeyboard::advance_frame() {
    if (!held_) return;
    if (--frames_to_repeat_ > 0) return;
    last_scan_ = held_->make;
    if (held_->entry) enqueue(*held_->entry);
    frames_to_repeat_ = REPEAT_PERIOD_FRAMES;
}

} // namespace md::platform
