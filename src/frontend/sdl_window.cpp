// Drawing: the 320x200 frame is converted through the DAC into a streaming texture. Sharp: that
// texture is enlarged without filtering by whole factors into a target texture, which is then
// scaled smoothly into the picture rectangle. Smooth: the frame is scaled smoothly at once.
#include "frontend/sdl_window.h"

#include "frontend/sdl_keys.h"
#include "frontend/window_layout.h"
#include "platform/video_state.h"

#include <SDL.h>

namespace md {
namespace {

std::string sdl_error(const char* what) {
    return std::string(what) + ": " + SDL_GetError();
}

// Starts SDL's video on a driver that shows on a display. SDL_VIDEODRIVER, when set, chooses (tests
// ask for the offscreen one). Otherwise SDL's drivers are tried in its order, leaving out those
// that draw nowhere, which SDL would fall back to without a display, and Wayland outside a session
// (without XDG_RUNTIME_DIR it cannot connect, and its library says so on stderr).
bool start_video() {
    if (SDL_getenv("SDL_VIDEODRIVER")) return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    const bool wayland_session = SDL_getenv("XDG_RUNTIME_DIR") != nullptr;
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
        const std::string name = SDL_GetVideoDriver(i);
        if (name == "offscreen" || name == "dummy" || name == "evdev") continue;
        if (name == "wayland" && !wayland_session) continue;
        SDL_SetHint(SDL_HINT_VIDEODRIVER, name.c_str());
        const bool started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
        SDL_SetHint(SDL_HINT_VIDEODRIVER, nullptr);
        if (started) return true;
    }
    return false;
}

} // namespace

SdlWindow::SdlWindow(PcKeyboard& keyboard, bool smooth) : keyboard_(keyboard), smooth_(smooth) {
    if (!start_video()) throw NoDisplay{"no display"};
    window_ = SDL_CreateWindow("musicdisk", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               PICTURE_WIDTH * DEFAULT_SCALE, PICTURE_HEIGHT * DEFAULT_SCALE,
                               SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
    if (window_ && !renderer_) renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (renderer_) {
        screen_texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                            SDL_TEXTUREACCESS_STREAMING, SCREEN_WIDTH,
                                            SCREEN_HEIGHT);
    }
    if (!screen_texture_) {
        const std::string reason = sdl_error("cannot open a window");
        release();
        throw NoDisplay{reason};
    }
    SDL_SetTextureScaleMode(screen_texture_, smooth_ ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    SDL_SetWindowMinimumSize(window_, SCREEN_WIDTH / 2, PICTURE_HEIGHT / 2);
}

SdlWindow::~SdlWindow() {
    release();
}

void SdlWindow::release() {
    if (prescaled_) SDL_DestroyTexture(prescaled_);
    if (screen_texture_) SDL_DestroyTexture(screen_texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    prescaled_ = screen_texture_ = nullptr;
    renderer_ = nullptr;
    window_ = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void SdlWindow::display_mode_changed(bool graphics) {
    if (graphics) {
        SDL_ShowWindow(window_);
        SDL_RaiseWindow(window_);
    } else {
        SDL_HideWindow(window_);
        pump_events(); // lets the hiding reach the display before the program ends
    }
}

void SdlWindow::retrace_begins(std::uint32_t, const VideoState& video) {
    pump_events();
    if (video.graphics_mode) present(video);
    if (close_requested_) throw WindowClosed{};
}

void SdlWindow::pump_events() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT:
            close_requested_ = true;
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) close_requested_ = true;
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            handle_key(e.key);
            break;
        default:
            break;
        }
    }
}

void SdlWindow::handle_key(const SDL_KeyboardEvent& key) {
    const SDL_Scancode code = key.keysym.scancode;
    if (code < 0 || code >= SDL_NUM_SCANCODES) return;
    if (key.type == SDL_KEYUP) {
        // Only keys whose press went to the PC keyboard send their break code.
        if (!forwarded_[code]) return;
        forwarded_[code] = false;
        if (const auto stroke = pc_stroke(code, key.keysym.mod)) keyboard_.key_up(stroke->make);
        return;
    }
    if (key.repeat) return; // the PC keyboard repeats by itself
    const bool enter = code == SDL_SCANCODE_RETURN || code == SDL_SCANCODE_KP_ENTER;
    if (code == SDL_SCANCODE_F11 || (enter && (key.keysym.mod & KMOD_ALT))) {
        toggle_fullscreen(); // the window's own keys; the show never sees them
        return;
    }
    const auto stroke = pc_stroke(code, key.keysym.mod);
    if (!stroke) return;
    forwarded_[code] = true;
    keyboard_.key_down(stroke->make, stroke->entry);
}

void SdlWindow::toggle_fullscreen() {
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

SDL_Texture* SdlWindow::prescaled_texture(int w, int h) {
    if (prescaled_ && w == prescaled_w_ && h == prescaled_h_) return prescaled_;
    if (prescaled_) SDL_DestroyTexture(prescaled_);
    prescaled_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                   w, h);
    prescaled_w_ = w;
    prescaled_h_ = h;
    if (prescaled_) SDL_SetTextureScaleMode(prescaled_, SDL_ScaleModeLinear);
    return prescaled_;
}

void SdlWindow::present(const VideoState& video) {
    std::uint32_t colours[256];
    for (int i = 0; i < 256; ++i) {
        const std::uint8_t* c = &video.dac[static_cast<std::size_t>(i) * 3];
        colours[i] = 0xFF000000u | std::uint32_t{dac_to_8bit(c[0])} << 16 |
                     std::uint32_t{dac_to_8bit(c[1])} << 8 | dac_to_8bit(c[2]);
    }
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(screen_texture_, nullptr, &pixels, &pitch) != 0) return;
    for (int y = 0; y < SCREEN_HEIGHT; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(pixels) +
                                                     static_cast<std::ptrdiff_t>(y) * pitch);
        const std::uint8_t* src = &video.screen[static_cast<std::size_t>(y) * SCREEN_WIDTH];
        for (int x = 0; x < SCREEN_WIDTH; ++x) row[x] = colours[src[x]];
    }
    SDL_UnlockTexture(screen_texture_);

    int out_w = 0, out_h = 0;
    SDL_GetRendererOutputSize(renderer_, &out_w, &out_h);
    const PictureRect r = picture_rect(out_w, out_h);
    const SDL_Rect dest{r.x, r.y, r.w, r.h};
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_Texture* source = screen_texture_;
    if (!smooth_ && SDL_RenderTargetSupported(renderer_)) {
        const Prescale p = sharp_prescale(r);
        SDL_Texture* big = prescaled_texture(SCREEN_WIDTH * p.x, SCREEN_HEIGHT * p.y);
        if (big && SDL_SetRenderTarget(renderer_, big) == 0) {
            SDL_RenderCopy(renderer_, screen_texture_, nullptr, nullptr);
            SDL_SetRenderTarget(renderer_, nullptr);
            source = big;
        }
    }
    SDL_RenderCopy(renderer_, source, nullptr, &dest);
    SDL_RenderPresent(renderer_);
}

} // namespace md
