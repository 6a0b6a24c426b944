// The window on SDL's offscreen driver with the software renderer: key events into the PC
// keyboard, the window's own keys, closing, and the picture through the DAC in its rectangle.
#include "frontend/sdl_window.h"
#include "platform/pc_keyboard.h"
#include "platform/video_state.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace md {
namespace {

// Each test pushes synthetic events into SDL's process-wide queue, lets the window drain it
// through pump_events or retrace_begins, then checks what reached the keyboard. GoogleTest builds
// a new fixture for every test, so no key state carries over.
class SdlWindowTest : public ::testing::Test {
  protected:
    // Runs once before the first test, because SDL reads these variables when its video side
    // starts, which must not happen before they are set.
    static void SetUpTestSuite() {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_RENDER_DRIVER", "software", 1);
    }

    // The event is zeroed and only the scancode is filled in, so the keysym's sym stays 0.
    // SDL_PushEvent copies the event, so the local may go out of scope.
    static void key(Uint32 type, SDL_Scancode code, Uint16 mod = KMOD_NONE, Uint8 repeat = 0) {
        SDL_Event e{};
        e.type = type;
        e.key.type = type;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.repeat = repeat;
        e.key.keysym.scancode = code;
        e.key.keysym.mod = mod;
        SDL_PushEvent(&e);
    }

    // A fixture member, so it outlives the window that each test body builds on it.
    PcKeyboard keyboard;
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
    key(SDL_KEYUP, SDL_SCANCODE_LSHIFT);
    key(SDL_KEYUP, SDL_SCANCODE_DOWN);
    window.pump_events();
    // A break code is the make code with bit 7 set: 0x50 becomes 0xD0.
    EXPECT_EQ(keyboard.last_scan_code(), 0x50 | 0x80);
    const KeyRead k = keyboard.read_key();
    EXPECT_EQ(k.character, 0);
    EXPECT_EQ(k.scan_code, 0x48 + 8);
}

TEST_F(SdlWindowTest, EscapeHeldIsSeenAtThePortUntilReleased) {
    SdlWindow window(keyboard, false);
    key(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE);
    window.pump_events();
    // Repeats fall on frames 35, 42, 49 and so on up to 98, which is ten within 100 frames, on top
    // of the first press.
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
    // Alt arrives only as a modifier here; no event for the Alt key itself is pushed, so the port
    // can stay at 0.
    key(SDL_KEYDOWN, SDL_SCANCODE_RETURN, KMOD_LALT);
    key(SDL_KEYUP, SDL_SCANCODE_RETURN, KMOD_LALT);
    window.pump_events();
    EXPECT_EQ(keyboard.queued(), 0);
    EXPECT_EQ(keyboard.last_scan_code(), 0) << "neither make nor break codes";
}

TEST_F(SdlWindowTest, ACloseRequestEndsTheFrameWithWindowClosed) {
    SdlWindow window(keyboard, false);
    VideoState video;
    EXPECT_NO_THROW(window.retrace_begins(1, video));
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    // There is no pump_events call before this, so retrace_begins has to take the quit event off
    // the queue itself.
    EXPECT_THROW(window.retrace_begins(2, video), WindowClosed);
    EXPECT_TRUE(window.close_requested());
}

// The colour the window shows at window pixel (x, y), read back from the renderer.
std::uint32_t pixel_at(int x, int y) {
    // SDL numbers windows upward, so earlier tests in the same process may have used up id 1; the
    // loop then tries the ids up to 15.
    SDL_Window* w = SDL_GetWindowFromID(1);
    for (Uint32 id = 1; !w && id < 16; ++id) w = SDL_GetWindowFromID(id);
    SDL_Renderer* r = SDL_GetRenderer(w);
    std::uint32_t p = 0;
    const SDL_Rect one{x, y, 1, 1};
    SDL_RenderReadPixels(r, &one, SDL_PIXELFORMAT_ARGB8888, &p, 4);
    return p & 0xFFFFFF;
}

TEST_F(SdlWindowTest, TheFrameIsDrawnThroughTheDacIntoThePictureRectangle) {
    SdlWindow window(keyboard, false);
    VideoState video;
    video.graphics_mode = true;
    const std::uint8_t colours[] = {0, 0, 0, 63, 32, 1}; // entry 1: (63, 32, 1)
    dac_set_index(video, 0);
    dac_write(video, colours, sizeof colours);
    // The left half of the frame in colour 1, the right half in colour 0.
    for (int y = 0; y < SCREEN_HEIGHT; ++y) {
        for (int x = 0; x < SCREEN_WIDTH / 2; ++x) video.screen[y * SCREEN_WIDTH + x] = 1;
    }
    window.display_mode_changed(true);
    window.retrace_begins(1, video);
    // Six-bit levels widen to eight bits: 63 gives 252 | 3 = 0xFF, 32 gives 128 | 2 = 0x82, and 1
    // gives 4 | 0 = 0x04.
    const std::uint32_t expected = 0xFF8204u; // (63 << 2 | 63 >> 4, 32 << 2 | 32 >> 4, 1 << 2)
    EXPECT_EQ(pixel_at(10, 10), expected);
    EXPECT_EQ(pixel_at(470, 700), expected) << "3x: frame pixel 156 spans window 468..470";
    EXPECT_EQ(pixel_at(490, 360), 0u);
}

} // namespace
} // namespace md
