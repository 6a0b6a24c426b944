// SDL keys as the PC keyboard reports them: make codes and the keyboard service's entries in
// each shift state.
#include "desktop/sdl_keys.h"
#include "platform/pc_keyboard.h"

#include "support/stroke_check.h"
#include <SDL_keyboard.h>

#include <gtest/gtest.h>

namespace md::desktop {
namespace {

struct Case {
    SDL_Scancode key;
    std::uint16_t mod;
    std::uint8_t make;
    int entry; // AH << 8 | AL, or -1 for no queue entry
};

TEST(SdlKeys, StrokesAreThePcMakeCodesAndQueueEntries) {
    const Case cases[] = {
        // The show's four keys, on the main block and on the keypad.
        {SDL_SCANCODE_ESCAPE, KMOD_NONE, 0x01, 0x011B},
        {SDL_SCANCODE_RETURN, KMOD_NONE, 0x1C, 0x1C0D},
        {SDL_SCANCODE_KP_ENTER, KMOD_NONE, 0x1C, 0x1C0D},
        {SDL_SCANCODE_UP, KMOD_NONE, 0x48, 0x4800},
        {SDL_SCANCODE_DOWN, KMOD_SHIFT, 0x50, 0x5000}, // grey keys ignore Shift
        {SDL_SCANCODE_KP_8, KMOD_NONE, 0x48, 0x4800},  // Num Lock off: cursor up
        {SDL_SCANCODE_KP_8, KMOD_NUM, 0x48, 0x4838},   // Num Lock on: '8'
        {SDL_SCANCODE_KP_2, KMOD_NUM | KMOD_LSHIFT, 0x50, 0x5000},
        // Letters with Shift, Caps Lock, Ctrl, Alt.
        {SDL_SCANCODE_A, KMOD_NONE, 0x1E, 0x1E61},
        {SDL_SCANCODE_A, KMOD_RSHIFT, 0x1E, 0x1E41},
        {SDL_SCANCODE_A, KMOD_CAPS, 0x1E, 0x1E41},
        {SDL_SCANCODE_A, KMOD_CAPS | KMOD_LSHIFT, 0x1E, 0x1E61},
        {SDL_SCANCODE_Z, KMOD_LCTRL, 0x2C, 0x2C1A},
        {SDL_SCANCODE_Q, KMOD_LALT, 0x10, 0x1000},
        // Digits and punctuation: Caps Lock does not shift them.
        {SDL_SCANCODE_1, KMOD_CAPS, 0x02, 0x0231},
        {SDL_SCANCODE_1, KMOD_SHIFT, 0x02, 0x0221},
        {SDL_SCANCODE_0, KMOD_LALT, 0x0B, 0x8100},
        {SDL_SCANCODE_2, KMOD_LCTRL, 0x03, 0x0300},
        {SDL_SCANCODE_1, KMOD_LCTRL, 0x02, -1},
        {SDL_SCANCODE_SLASH, KMOD_SHIFT, 0x35, 0x353F},
        {SDL_SCANCODE_SPACE, KMOD_NONE, 0x39, 0x3920},
        {SDL_SCANCODE_F1, KMOD_NONE, 0x3B, 0x3B00},
        {SDL_SCANCODE_F10, KMOD_SHIFT, 0x44, 0x5D00},
        // Keys that only change the shift state, and the one the non-extended read drops.
        {SDL_SCANCODE_LSHIFT, KMOD_LSHIFT, 0x2A, -1},
        {SDL_SCANCODE_RALT, KMOD_RALT, 0x38, -1},
        {SDL_SCANCODE_CAPSLOCK, KMOD_NONE, 0x3A, -1},
        {SDL_SCANCODE_F12, KMOD_NONE, 0x58, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(SDL_GetScancodeName(c.key));
        SCOPED_TRACE(c.mod);
        test::expect_stroke(pc_stroke(c.key, c.mod), c.make, c.entry);
    }
}

TEST(SdlKeys, KeysThePcKeyboardLacksHaveNoStroke) {
    EXPECT_FALSE(pc_stroke(SDL_SCANCODE_UNKNOWN, KMOD_NONE));
    EXPECT_FALSE(pc_stroke(SDL_SCANCODE_F13, KMOD_NONE));
    EXPECT_FALSE(pc_stroke(SDL_SCANCODE_AUDIOPLAY, KMOD_NONE));
}

TEST(SdlKeys, LettersAndDigitsCarryTheCodesOfTheScriptKeys) {
    // Input scripts and the window press the same keys the same way.
    for (const char* n = "abcdefghijklmnopqrstuvwxyz0123456789"; *n; ++n) {
        const std::string name(1, *n);
        const auto script = platform::pc_key_named(name);
        const auto stroke = pc_stroke(SDL_GetScancodeFromName(name.c_str()), KMOD_NONE);
        ASSERT_TRUE(script && stroke && stroke->entry) << name;
        EXPECT_EQ(stroke->make, script->entry.scan_code) << name;
        EXPECT_EQ(stroke->entry->character, script->entry.character) << name;
    }
}

} // namespace
} // namespace md::desktop
