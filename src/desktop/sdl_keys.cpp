// The key table. Entries are written as the keyboard service hands them out, AH << 8 | AL
// (0x1E61: scan code 1Eh, character 'a'); 0 means the service queues nothing for that shift state.
#include "desktop/sdl_keys.h"

namespace md {
namespace {

enum class Kind : std::uint8_t {
    Plain,  // the shift column with Shift held
    Letter, // the shift column with Shift or Caps Lock, not both
    Keypad, // the shift column (digits) with Num Lock or Shift, not both
};

struct KeyRow {
    SDL_Scancode key;
    std::uint8_t make;
    Kind kind;
    std::uint16_t normal, shift, ctrl, alt;
};

constexpr KeyRow letter(SDL_Scancode key, std::uint8_t make, char lower) {
    const auto ah = static_cast<std::uint16_t>(make << 8);
    return {key,
            make,
            Kind::Letter,
            static_cast<std::uint16_t>(ah | static_cast<std::uint8_t>(lower)),
            static_cast<std::uint16_t>(ah | static_cast<std::uint8_t>(lower - 'a' + 'A')),
            static_cast<std::uint16_t>(ah | static_cast<std::uint8_t>(lower - 'a' + 1)),
            ah};
}

// Facts of the PC keyboard: set-1 make codes, and the keyboard service's translation table
// (normal, Shift, Ctrl, Alt) for a US layout, non-extended read (extended-only codes dropped).
constexpr KeyRow KEY_TABLE[] = {
    {SDL_SCANCODE_ESCAPE, 0x01, Kind::Plain, 0x011B, 0x011B, 0x011B, 0},
    {SDL_SCANCODE_1, 0x02, Kind::Plain, 0x0231, 0x0221, 0, 0x7800},
    {SDL_SCANCODE_2, 0x03, Kind::Plain, 0x0332, 0x0340, 0x0300, 0x7900},
    {SDL_SCANCODE_3, 0x04, Kind::Plain, 0x0433, 0x0423, 0, 0x7A00},
    {SDL_SCANCODE_4, 0x05, Kind::Plain, 0x0534, 0x0524, 0, 0x7B00},
    {SDL_SCANCODE_5, 0x06, Kind::Plain, 0x0635, 0x0625, 0, 0x7C00},
    {SDL_SCANCODE_6, 0x07, Kind::Plain, 0x0736, 0x075E, 0x071E, 0x7D00},
    {SDL_SCANCODE_7, 0x08, Kind::Plain, 0x0837, 0x0826, 0, 0x7E00},
    {SDL_SCANCODE_8, 0x09, Kind::Plain, 0x0938, 0x092A, 0, 0x7F00},
    {SDL_SCANCODE_9, 0x0A, Kind::Plain, 0x0A39, 0x0A28, 0, 0x8000},
    {SDL_SCANCODE_0, 0x0B, Kind::Plain, 0x0B30, 0x0B29, 0, 0x8100},
    {SDL_SCANCODE_MINUS, 0x0C, Kind::Plain, 0x0C2D, 0x0C5F, 0x0C1F, 0x8200},
    {SDL_SCANCODE_EQUALS, 0x0D, Kind::Plain, 0x0D3D, 0x0D2B, 0, 0x8300},
    {SDL_SCANCODE_BACKSPACE, 0x0E, Kind::Plain, 0x0E08, 0x0E08, 0x0E7F, 0},
    {SDL_SCANCODE_TAB, 0x0F, Kind::Plain, 0x0F09, 0x0F00, 0, 0},
    letter(SDL_SCANCODE_Q, 0x10, 'q'),
    letter(SDL_SCANCODE_W, 0x11, 'w'),
    letter(SDL_SCANCODE_E, 0x12, 'e'),
    letter(SDL_SCANCODE_R, 0x13, 'r'),
    letter(SDL_SCANCODE_T, 0x14, 't'),
    letter(SDL_SCANCODE_Y, 0x15, 'y'),
    letter(SDL_SCANCODE_U, 0x16, 'u'),
    letter(SDL_SCANCODE_I, 0x17, 'i'),
    letter(SDL_SCANCODE_O, 0x18, 'o'),
    letter(SDL_SCANCODE_P, 0x19, 'p'),
    {SDL_SCANCODE_LEFTBRACKET, 0x1A, Kind::Plain, 0x1A5B, 0x1A7B, 0x1A1B, 0},
    {SDL_SCANCODE_RIGHTBRACKET, 0x1B, Kind::Plain, 0x1B5D, 0x1B7D, 0x1B1D, 0},
    {SDL_SCANCODE_RETURN, 0x1C, Kind::Plain, 0x1C0D, 0x1C0D, 0x1C0A, 0},
    {SDL_SCANCODE_LCTRL, 0x1D, Kind::Plain, 0, 0, 0, 0},
    letter(SDL_SCANCODE_A, 0x1E, 'a'),
    letter(SDL_SCANCODE_S, 0x1F, 's'),
    letter(SDL_SCANCODE_D, 0x20, 'd'),
    letter(SDL_SCANCODE_F, 0x21, 'f'),
    letter(SDL_SCANCODE_G, 0x22, 'g'),
    letter(SDL_SCANCODE_H, 0x23, 'h'),
    letter(SDL_SCANCODE_J, 0x24, 'j'),
    letter(SDL_SCANCODE_K, 0x25, 'k'),
    letter(SDL_SCANCODE_L, 0x26, 'l'),
    {SDL_SCANCODE_SEMICOLON, 0x27, Kind::Plain, 0x273B, 0x273A, 0, 0},
    {SDL_SCANCODE_APOSTROPHE, 0x28, Kind::Plain, 0x2827, 0x2822, 0, 0},
    {SDL_SCANCODE_GRAVE, 0x29, Kind::Plain, 0x2960, 0x297E, 0, 0},
    {SDL_SCANCODE_LSHIFT, 0x2A, Kind::Plain, 0, 0, 0, 0},
    {SDL_SCANCODE_BACKSLASH, 0x2B, Kind::Plain, 0x2B5C, 0x2B7C, 0x2B1C, 0},
    letter(SDL_SCANCODE_Z, 0x2C, 'z'),
    letter(SDL_SCANCODE_X, 0x2D, 'x'),
    letter(SDL_SCANCODE_C, 0x2E, 'c'),
    letter(SDL_SCANCODE_V, 0x2F, 'v'),
    letter(SDL_SCANCODE_B, 0x30, 'b'),
    letter(SDL_SCANCODE_N, 0x31, 'n'),
    letter(SDL_SCANCODE_M, 0x32, 'm'),
    {SDL_SCANCODE_COMMA, 0x33, Kind::Plain, 0x332C, 0x333C, 0, 0},
    {SDL_SCANCODE_PERIOD, 0x34, Kind::Plain, 0x342E, 0x343E, 0, 0},
    {SDL_SCANCODE_SLASH, 0x35, Kind::Plain, 0x352F, 0x353F, 0, 0},
    {SDL_SCANCODE_RSHIFT, 0x36, Kind::Plain, 0, 0, 0, 0},
    {SDL_SCANCODE_KP_MULTIPLY, 0x37, Kind::Plain, 0x372A, 0x372A, 0, 0},
    {SDL_SCANCODE_LALT, 0x38, Kind::Plain, 0, 0, 0, 0},
    {SDL_SCANCODE_SPACE, 0x39, Kind::Plain, 0x3920, 0x3920, 0x3920, 0x3920},
    {SDL_SCANCODE_CAPSLOCK, 0x3A, Kind::Plain, 0, 0, 0, 0},
    {SDL_SCANCODE_F1, 0x3B, Kind::Plain, 0x3B00, 0x5400, 0x5E00, 0x6800},
    {SDL_SCANCODE_F2, 0x3C, Kind::Plain, 0x3C00, 0x5500, 0x5F00, 0x6900},
    {SDL_SCANCODE_F3, 0x3D, Kind::Plain, 0x3D00, 0x5600, 0x6000, 0x6A00},
    {SDL_SCANCODE_F4, 0x3E, Kind::Plain, 0x3E00, 0x5700, 0x6100, 0x6B00},
    {SDL_SCANCODE_F5, 0x3F, Kind::Plain, 0x3F00, 0x5800, 0x6200, 0x6C00},
    {SDL_SCANCODE_F6, 0x40, Kind::Plain, 0x4000, 0x5900, 0x6300, 0x6D00},
    {SDL_SCANCODE_F7, 0x41, Kind::Plain, 0x4100, 0x5A00, 0x6400, 0x6E00},
    {SDL_SCANCODE_F8, 0x42, Kind::Plain, 0x4200, 0x5B00, 0x6500, 0x6F00},
    {SDL_SCANCODE_F9, 0x43, Kind::Plain, 0x4300, 0x5C00, 0x6600, 0x7000},
    {SDL_SCANCODE_F10, 0x44, Kind::Plain, 0x4400, 0x5D00, 0x6700, 0x7100},
    {SDL_SCANCODE_NUMLOCKCLEAR, 0x45, Kind::Plain, 0, 0, 0, 0},
    {SDL_SCANCODE_SCROLLLOCK, 0x46, Kind::Plain, 0, 0, 0, 0},
    {SDL_SCANCODE_KP_7, 0x47, Kind::Keypad, 0x4700, 0x4737, 0x7700, 0},
    {SDL_SCANCODE_KP_8, 0x48, Kind::Keypad, 0x4800, 0x4838, 0, 0},
    {SDL_SCANCODE_KP_9, 0x49, Kind::Keypad, 0x4900, 0x4939, 0x8400, 0},
    {SDL_SCANCODE_KP_MINUS, 0x4A, Kind::Plain, 0x4A2D, 0x4A2D, 0, 0},
    {SDL_SCANCODE_KP_4, 0x4B, Kind::Keypad, 0x4B00, 0x4B34, 0x7300, 0},
    {SDL_SCANCODE_KP_5, 0x4C, Kind::Keypad, 0, 0x4C35, 0, 0},
    {SDL_SCANCODE_KP_6, 0x4D, Kind::Keypad, 0x4D00, 0x4D36, 0x7400, 0},
    {SDL_SCANCODE_KP_PLUS, 0x4E, Kind::Plain, 0x4E2B, 0x4E2B, 0, 0},
    {SDL_SCANCODE_KP_1, 0x4F, Kind::Keypad, 0x4F00, 0x4F31, 0x7500, 0},
    {SDL_SCANCODE_KP_2, 0x50, Kind::Keypad, 0x5000, 0x5032, 0, 0},
    {SDL_SCANCODE_KP_3, 0x51, Kind::Keypad, 0x5100, 0x5133, 0x7600, 0},
    {SDL_SCANCODE_KP_0, 0x52, Kind::Keypad, 0x5200, 0x5230, 0, 0},
    {SDL_SCANCODE_KP_PERIOD, 0x53, Kind::Keypad, 0x5300, 0x532E, 0, 0},
    {SDL_SCANCODE_F11, 0x57, Kind::Plain, 0, 0, 0, 0},
    {SDL_SCANCODE_F12, 0x58, Kind::Plain, 0, 0, 0, 0},
    // The extended keys (E0 prefix): the grey cursor block ignores Shift and Num Lock.
    {SDL_SCANCODE_KP_ENTER, 0x1C, Kind::Plain, 0x1C0D, 0x1C0D, 0x1C0A, 0},
    {SDL_SCANCODE_RCTRL, 0x1D, Kind::Plain, 0, 0, 0, 0},
    {SDL_SCANCODE_KP_DIVIDE, 0x35, Kind::Plain, 0x352F, 0x352F, 0, 0},
    {SDL_SCANCODE_RALT, 0x38, Kind::Plain, 0, 0, 0, 0},
    {SDL_SCANCODE_HOME, 0x47, Kind::Plain, 0x4700, 0x4700, 0x7700, 0},
    {SDL_SCANCODE_UP, 0x48, Kind::Plain, 0x4800, 0x4800, 0, 0},
    {SDL_SCANCODE_PAGEUP, 0x49, Kind::Plain, 0x4900, 0x4900, 0x8400, 0},
    {SDL_SCANCODE_LEFT, 0x4B, Kind::Plain, 0x4B00, 0x4B00, 0x7300, 0},
    {SDL_SCANCODE_RIGHT, 0x4D, Kind::Plain, 0x4D00, 0x4D00, 0x7400, 0},
    {SDL_SCANCODE_END, 0x4F, Kind::Plain, 0x4F00, 0x4F00, 0x7500, 0},
    {SDL_SCANCODE_DOWN, 0x50, Kind::Plain, 0x5000, 0x5000, 0, 0},
    {SDL_SCANCODE_PAGEDOWN, 0x51, Kind::Plain, 0x5100, 0x5100, 0x7600, 0},
    {SDL_SCANCODE_INSERT, 0x52, Kind::Plain, 0x5200, 0x5200, 0, 0},
    {SDL_SCANCODE_DELETE, 0x53, Kind::Plain, 0x5300, 0x5300, 0, 0},
    {SDL_SCANCODE_LGUI, 0x5B, Kind::Plain, 0, 0, 0, 0},
    {SDL_SCANCODE_RGUI, 0x5C, Kind::Plain, 0, 0, 0, 0},
    {SDL_SCANCODE_APPLICATION, 0x5D, Kind::Plain, 0, 0, 0, 0},
};

} // namespace

std::optional<PcStroke> pc_stroke(SDL_Scancode key, std::uint16_t mod) {
    for (const KeyRow& row : KEY_TABLE) {
        if (row.key != key) continue;
        const bool shift = (mod & KMOD_SHIFT) != 0;
        bool shifted = shift;
        if (row.kind == Kind::Letter) shifted = shift != ((mod & KMOD_CAPS) != 0);
        if (row.kind == Kind::Keypad) shifted = shift != ((mod & KMOD_NUM) != 0);
        std::uint16_t code = shifted ? row.shift : row.normal;
        if (mod & KMOD_CTRL) code = row.ctrl;
        if (mod & KMOD_ALT) code = row.alt;
        PcStroke stroke{row.make, std::nullopt};
        if (code != 0) {
            stroke.entry = KeyRead{static_cast<std::uint8_t>(code & 0xFF),
                                   static_cast<std::uint8_t>(code >> 8)};
        }
        return stroke;
    }
    return std::nullopt;
}

} // namespace md
