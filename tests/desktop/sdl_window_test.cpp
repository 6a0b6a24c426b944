// The window on SDL's offscreen driver, whose graphics driver draws in software (so the window
// scales on the CPU into its surface): key events into the PC keyboard, the window's own keys,
// closing, and the picture through the DAC in its rectangle.
#include "desktop/sdl_window.h"
#include "platform/pc_keyboard.h"
#include "platform/video_state.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace md::desktop {
namespace {

// Tests push events onto SDL's queue with key(), then have the window pass them to the keyboard.
// GoogleTest builds a new fixture per test, so no scan code or queue entry carries over from one
// test to the next.
class SdlWindowTest : public ::testing::Test {
  protected:
    // SDL reads this variable when its video subsystem starts, so it has to be set before a test
    // constructs a window.
    static void SetUpTestSuite() { setenv("SDL_VIDEODRIVER", "offscreen", 1); }

    static void key(Uint32 type, SDL_Scancode code, Uint16 mod = KMOD_NONE, Uint8 repeat = 0) {
        SDL_Event e{};
        e.type = type;
        e.key.type = type;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.repeat = repeat;
        e.key.keysym.scancode = code;
        e.key.keysym.mod = mod;
        // SDL copies the event, so the local may go out of scope. The keyboard sees nothing until
        // the window handles the queue.
        SDL_PushEvent(&e);
    }

    platform::PcKeyboard keyboard;
};

TEST_F(SdlWindowTest, KeyEventsBecomeMakeAndBreakCodesAndQueueEntries) {
    SdlWindow window(keyboard, false);
    key(SDL_KEYDOWN, SDL_SCANCODE_DOWN);
    key(SDL_KEYDOWN, SDL_SCANCODE_DOWN, KMOD_NONE, 1); // SDL's own repeat: ignored
    window.pump_events();
    EXPECT_EQ(keyboard.last_scan_code(), 0x50);
    EXPECT_EQ(keyboard.queued(), 1);
    key(SDL_KEYDOWN, SDL_SCANCODE_LSHIFT, KMOD_LSHIFT);
    window.pump_events();
    EXPECT_EQ(keyboard.last_scan_code(), 0x2A) << "Shift reaches the port ...";
    EXPECT_EQ(keyboard.queued(), 1) << "... but not the queue";
    // Shift goes up first, so that the last code left at the port is Down's break code, 0x50 |
    // 0x80 = 0xD0.
    key(SDL_KEYUP, SDL_SCANCODE_LSHIFT);
    key(SDL_KEYUP, SDL_SCANCODE_DOWN);
    window.pump_events();
    EXPECT_EQ(keyboard.last_scan_code(), 0x50 | 0x80);
    const platform::KeyRead k = keyboard.read_key();
    EXPECT_EQ(k.character, 0);
    // 0x48 + 8 is 0x50, Down's make code; the one queued entry is the arrow's, as Shift added
    // none.
    EXPECT_EQ(k.scan_code, 0x48 + 8);
}

TEST_F(SdlWindowTest, EscapeHeldIsSeenAtThePortUntilReleased) {
    SdlWindow window(keyboard, false);
    key(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE);
    window.pump_events();
    // Repeats fall on frames 35, 42, ... 98, which is (98 - 35) / 7 + 1 = 10 entries on top of the
    // first press.
    for (int f = 0; f < 100; ++f) keyboard.advance_frame();
    EXPECT_EQ(keyboard.last_scan_code(), 0x01);
    EXPECT_EQ(keyboard.queued(), 1 + 10) << "the PC keyboard's own repeat: 35 frames, then every 7";
    key(SDL_KEYUP, SDL_SCANCODE_ESCAPE);
    window.pump_events();
    EXPECT_EQ(keyboard.last_scan_code(), 0x81);
}

TEST_F(SdlWindowTest, FullscreenKeysStayWithTheWindow) {
    SdlWindow window(keyboard, false);
    key(SDL_KEYDOWN, SDL_SCANCODE_F11);
    key(SDL_KEYUP, SDL_SCANCODE_F11);
    // Alt is given only as a modifier. A press of the Alt key itself is not pushed, since the test
    // expects the port to stay at 0.
    key(SDL_KEYDOWN, SDL_SCANCODE_RETURN, KMOD_LALT);
    key(SDL_KEYUP, SDL_SCANCODE_RETURN, KMOD_LALT);
    window.pump_events();
    EXPECT_EQ(keyboard.queued(), 0);
    EXPECT_EQ(keyboard.last_scan_code(), 0) << "neither make nor break codes";
}

TEST_F(SdlWindowTest, ACloseRequestEndsTheFrameWithAQuitRequest) {
    SdlWindow window(keyboard, false);
    platform::VideoState video;
    EXPECT_NO_THROW(window.retrace_begins(1, video));
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    // No pump_events() call comes first: retrace_begins() has to take the quit event off the queue
    // itself.
    EXPECT_THROW(window.retrace_begins(2, video), platform::QuitRequested);
    EXPECT_TRUE(window.close_requested());
}

// The colour the window shows at window pixel (x, y), read from its surface (a software
// renderer draws there, so the window does without one).
std::uint32_t pixel_at(int x, int y) {
    // SDL numbers windows upwards from 1, and earlier tests have used up ids, so the search takes
    // the first id that still belongs to a window. The caller must have one open.
    SDL_Window* w = nullptr;
    for (Uint32 id = 1; !w && id < 64; ++id) w = SDL_GetWindowFromID(id);
    SDL_Surface* s = SDL_GetWindowSurface(w);
    // Rows are stepped by pitch, which is in bytes and may include padding beyond the visible
    // pixels.
    const auto* row = static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch;
    Uint32 p = 0;
    std::memcpy(&p, row + x * s->format->BytesPerPixel, s->format->BytesPerPixel);
    Uint8 r = 0, g = 0, b = 0;
    SDL_GetRGB(p, s->format, &r, &g, &b);
    return std::uint32_t{r} << 16 | std::uint32_t{g} << 8 | b;
}

TEST_F(SdlWindowTest, TheFrameIsDrawnThroughTheDacIntoThePictureRectangle) {
    SdlWindow window(keyboard, false);
    platform::VideoState video;
    video.graphics_mode = true;
    const std::uint8_t colours[] = {0, 0, 0, 63, 32, 1}; // entry 1: (63, 32, 1)
    platform::dac_set_index(video, 0);
    // Six bytes fill two entries from index 0: black, then the test colour.
    platform::dac_write(video, colours, sizeof colours);
    // The left half of the frame in colour 1, the right half in colour 0.
    for (int y = 0; y < platform::SCREEN_HEIGHT; ++y) {
        for (int x = 0; x < platform::SCREEN_WIDTH / 2; ++x)
            video.screen[y * platform::SCREEN_WIDTH + x] = 1;
    }
    window.display_mode_changed(true);
    window.retrace_begins(1, video);
    // Each 6-bit level widens to 8 bits by repeating its top two bits at the bottom: 63 gives 252
    // | 3 = 255, 32 gives 128 | 2 = 130, and 1 gives 4 | 0 = 4.
    const std::uint32_t expected = 0xFF8204u; // (63 << 2 | 63 >> 4, 32 << 2 | 32 >> 4, 1 << 2)
    EXPECT_EQ(pixel_at(10, 10), expected);
    EXPECT_EQ(pixel_at(470, 700), expected) << "3x: frame pixel 156 spans window 468..470";
    // Window column 490 is frame column 163, just past the halfway edge at window column 480, so
    // it shows colour 0.
    EXPECT_EQ(pixel_at(490, 360), 0u);
    window.display_mode_changed(false);
}

TEST_F(SdlWindowTest, AResizedWindowLetterboxesThePicture) {
    SdlWindow window(keyboard, false);
    platform::VideoState video;
    video.graphics_mode = true;
    const std::uint8_t white[] = {63, 63, 63};
    platform::dac_set_index(video, 0);
    platform::dac_write(video, white, 3); // every pixel colour 0, white
    window.display_mode_changed(true);
    SDL_Window* w = nullptr;
    for (Uint32 id = 1; !w && id < 64; ++id) w = SDL_GetWindowFromID(id);
    SDL_SetWindowSize(w, 1000, 1000);
    // Drawing after the resize makes the window place the picture by its new size.
    window.retrace_begins(1, video);
    // 3x in 1000x1000: the picture at (20, 140), 960x720, black bars around it.
    EXPECT_EQ(pixel_at(19, 500), 0u);
    EXPECT_EQ(pixel_at(20, 500), 0xFFFFFFu);
    // The last picture column is 20 + 960 - 1 = 979, and the last row 140 + 720 - 1 = 859. Each
    // pair of checks straddles one edge, so a shift of a single pixel fails.
    EXPECT_EQ(pixel_at(979, 500), 0xFFFFFFu);
    EXPECT_EQ(pixel_at(980, 500), 0u);
    EXPECT_EQ(pixel_at(500, 139), 0u);
    EXPECT_EQ(pixel_at(500, 140), 0xFFFFFFu);
    EXPECT_EQ(pixel_at(500, 859), 0xFFFFFFu);
    EXPECT_EQ(pixel_at(500, 860), 0u);
}

} // namespace
} // namespace md::desktop
