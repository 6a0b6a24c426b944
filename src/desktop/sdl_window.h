// The show's window: at each retrace the Screen through the DAC as they stand when it begins,
// drawn in the 4:3 shape at the largest whole scale that fits, letterboxed, with sharp pixels (or
// smoothly filtered); F11 and Alt+Enter switch fullscreen. SDL's key events go to the PC keyboard
// as make and break codes and queue entries; SDL's own key repeats are ignored, since the PC
// keyboard repeats by itself. The window never calls into the show: a close request is thrown as
// QuitRequested out of the retrace, and the run ends through the show's quit.
#pragma once

#include "desktop/desktop.h"
#include "gfx/picture_scale.h"
#include "platform/frame_observer.h"
#include "platform/pc_keyboard.h"
#include "platform/vga_port.h"

#include <SDL_events.h>
#include <SDL_render.h>
#include <SDL_video.h>

#include <array>
#include <bitset>
#include <cstdint>
#include <string>
#include <vector>

namespace md::desktop {

class SdlWindow : public DesktopWindow {
  public:
    // Opens the window hidden, 960x720; it shows itself when the graphics mode is set. Throws
    // NoDisplay when no window can be opened.
    SdlWindow(platform::PcKeyboard& keyboard, bool smooth);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // Takes the keys that came in, draws the frame; throws QuitRequested when asked to close.
    void retrace_begins(std::uint32_t frame, const platform::VideoState& video) override;
    void display_mode_changed(bool graphics) override;

    // Handles the events waiting (keys, fullscreen, resizing, close requests).
    void pump_events();
    bool close_requested() const { return close_requested_; }

  private:
    void release(); // destroys what was made and leaves the video subsystem
    void handle_key(const SDL_KeyboardEvent& key);
    void toggle_fullscreen();
    void present(const platform::VideoState& video);
    void present_by_renderer();
    void present_on_surface();
    SDL_Texture* prescaled_texture(int w, int h);

    platform::PcKeyboard& keyboard_;
    bool smooth_;
    SDL_Window* window_ = nullptr;
    // A graphics driver that draws in hardware gets the scaling (renderer_); one that draws in
    // software would cost far more than scaling on the CPU into the window surface (scaler_).
    SDL_Renderer* renderer_ = nullptr;
    gfx::FrameScaler scaler_;
    std::array<std::uint32_t, platform::SCREEN_BYTES> frame_{}; // the frame in 32-bit colour
    std::vector<std::uint32_t> picture_;    // the scaled frame, for surfaces of other formats
    SDL_Texture* screen_texture_ = nullptr; // 320x200, the frame in 8-bit colour
    SDL_Texture* prescaled_ = nullptr;      // the frame enlarged by whole factors
    int prescaled_w_ = 0, prescaled_h_ = 0;
    std::bitset<SDL_NUM_SCANCODES> forwarded_; // keys whose press went to the PC keyboard
    bool close_requested_ = false;
};

} // namespace md::desktop
