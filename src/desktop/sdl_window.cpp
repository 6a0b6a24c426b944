// Drawing: the 320x200 frame is converted through the DAC into 32-bit colour, then scaled into the
// picture rectangle, sharp (enlarged without filtering by whole factors, then filtered to the
// rectangle) or smooth (filtered at once). With a hardware graphics driver the renderer does the
// scaling on textures; with a software one (a virtual display, a machine without a GPU) the
// frame is scaled on the CPU straight into the window's surface, which costs a fraction as much.
#include "desktop/sdl_window.h"

#include "desktop/sdl_keys.h"
#include "gfx/picture_layout.h"
#include "platform/video_state.h"

#include <SDL.h>

#include <cctype>

namespace md::desktop {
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

// True when the renderer's graphics driver is a software rasterizer (asked of OpenGL by name).
bool renderer_draws_in_software(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0) return true;
    const std::string name = info.name ? info.name : "";
    if (name == "software") return true;
    if (name.rfind("opengl", 0) != 0) return false;
    using GetString = const unsigned char* (*)(unsigned);
    const auto get_string = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    constexpr unsigned GL_RENDERER = 0x1F01;
    const unsigned char* gl = get_string ? get_string(GL_RENDERER) : nullptr;
    if (!gl) return false;
    std::string driver = reinterpret_cast<const char*>(gl);
    for (char& c : driver) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const char* soft : {"llvmpipe", "softpipe", "software", "swrast"}) {
        if (driver.find(soft) != std::string::npos) return true;
    }
    return false;
}

} // namespace

SdlWindow::SdlWindow(platform::PcKeyboard& keyboard, bool smooth)
    : keyboard_(keyboard), smooth_(smooth) {
    if (!start_video()) throw NoDisplay{"no display"};
    window_ = SDL_CreateWindow("musicdisk", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               gfx::PICTURE_WIDTH * gfx::DEFAULT_SCALE,
                               gfx::PICTURE_HEIGHT * gfx::DEFAULT_SCALE,
                               SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
    // A renderer asked for by name (SDL_RENDER_DRIVER) is kept even when it draws in software.
    const bool renderer_asked = SDL_getenv("SDL_RENDER_DRIVER") != nullptr;
    if (renderer_ && !renderer_asked && renderer_draws_in_software(renderer_)) {
        SDL_DestroyRenderer(renderer_);
        renderer_ = nullptr;
    }
    if (renderer_) {
        screen_texture_ =
            SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                              platform::SCREEN_WIDTH, platform::SCREEN_HEIGHT);
        if (screen_texture_) {
            SDL_SetTextureScaleMode(screen_texture_,
                                    smooth_ ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
        }
    } else if (window_) {
        // The window surface, presented without a detour through the graphics driver.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
    if (!window_ || (renderer_ && !screen_texture_) ||
        (!renderer_ && !SDL_GetWindowSurface(window_))) {
        const std::string reason = sdl_error("cannot open a window");
        release();
        throw NoDisplay{reason};
    }
    SDL_SetWindowMinimumSize(window_, platform::SCREEN_WIDTH / 2, gfx::PICTURE_HEIGHT / 2);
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

void SdlWindow::retrace_begins(std::uint32_t, const platform::VideoState& video) {
    pump_events();
    if (video.graphics_mode) present(video);
    if (close_requested_) throw platform::QuitRequested{};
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
    SDL_ShowCursor(full ? SDL_ENABLE : SDL_DISABLE); // no pointer over a fullscreen show
}

SDL_Texture* SdlWindow::prescaled_texture(int w, int h) {
    if (prescaled_ && w == prescaled_w_ && h == prescaled_h_) return prescaled_;
    if (prescaled_) SDL_DestroyTexture(prescaled_);
    prescaled_ =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    prescaled_w_ = w;
    prescaled_h_ = h;
    if (prescaled_) SDL_SetTextureScaleMode(prescaled_, SDL_ScaleModeLinear);
    return prescaled_;
}

void SdlWindow::present(const platform::VideoState& video) {
    gfx::frame_colours(video, frame_.data());
    if (renderer_) {
        present_by_renderer();
    } else {
        present_on_surface();
    }
}

void SdlWindow::present_by_renderer() {
    SDL_UpdateTexture(screen_texture_, nullptr, frame_.data(),
                      platform::SCREEN_WIDTH * static_cast<int>(sizeof(std::uint32_t)));
    int out_w = 0, out_h = 0;
    SDL_GetRendererOutputSize(renderer_, &out_w, &out_h);
    const gfx::PictureRect r = gfx::picture_rect(out_w, out_h);
    const SDL_Rect dest{r.x, r.y, r.w, r.h};
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_Texture* source = screen_texture_;
    if (!smooth_ && SDL_RenderTargetSupported(renderer_)) {
        const gfx::Prescale p = gfx::sharp_prescale(r);
        SDL_Texture* big =
            prescaled_texture(platform::SCREEN_WIDTH * p.x, platform::SCREEN_HEIGHT * p.y);
        if (big && SDL_SetRenderTarget(renderer_, big) == 0) {
            SDL_RenderCopy(renderer_, screen_texture_, nullptr, nullptr);
            SDL_SetRenderTarget(renderer_, nullptr);
            source = big;
        }
    }
    SDL_RenderCopy(renderer_, source, nullptr, &dest);
    SDL_RenderPresent(renderer_);
}

void SdlWindow::present_on_surface() {
    SDL_Surface* surface = SDL_GetWindowSurface(window_); // a new one after a resize
    if (!surface) return;
    const gfx::PictureRect r = gfx::picture_rect(surface->w, surface->h);
    gfx::fit_scaler(scaler_, r.w, r.h, smooth_ ? gfx::Prescale{1, 1} : gfx::sharp_prescale(r));
    // Black bars around the picture (nothing to do when it fills the window).
    const Uint32 black = SDL_MapRGB(surface->format, 0, 0, 0);
    const SDL_Rect bars[4] = {{0, 0, surface->w, r.y},
                              {0, r.y + r.h, surface->w, surface->h - r.y - r.h},
                              {0, r.y, r.x, r.h},
                              {r.x + r.w, r.y, surface->w - r.x - r.w, r.h}};
    for (const SDL_Rect& bar : bars) {
        if (bar.w > 0 && bar.h > 0) SDL_FillRect(surface, &bar, black);
    }
    const bool xrgb = surface->format->BytesPerPixel == 4 && surface->format->Rmask == 0xFF0000 &&
                      surface->format->Gmask == 0xFF00 && surface->format->Bmask == 0xFF;
    if (xrgb) {
        if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
        auto* pixels = static_cast<std::uint32_t*>(surface->pixels);
        const int pitch = surface->pitch / 4;
        gfx::scale_frame(scaler_, frame_.data(), pixels + r.y * pitch + r.x, pitch);
        if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    } else {
        // Another pixel format: scaled into a picture of our own, then converted by SDL.
        picture_.resize(static_cast<std::size_t>(r.w) * static_cast<std::size_t>(r.h));
        gfx::scale_frame(scaler_, frame_.data(), picture_.data(), r.w);
        SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormatFrom(
            picture_.data(), r.w, r.h, 32, r.w * 4, SDL_PIXELFORMAT_ARGB8888);
        SDL_Rect dest{r.x, r.y, r.w, r.h};
        if (picture) SDL_BlitSurface(picture, nullptr, surface, &dest);
        SDL_FreeSurface(picture);
    }
    SDL_UpdateWindowSurface(window_);
}

} // namespace md::desktop
