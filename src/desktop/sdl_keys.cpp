// SDL scan codes and modifier bits into the shared key table's terms.
#include "desktop/sdl_keys.h"

namespace md::desktop {

std::optional<platform::PcStroke> pc_stroke(SDL_Scancode key, std::uint16_t mod) {
    const platform::KeyModifiers mods{(mod & KMOD_SHIFT) != 0, (mod & KMOD_CTRL) != 0,
                                      (mod & KMOD_ALT) != 0, (mod & KMOD_CAPS) != 0,
                                      (mod & KMOD_NUM) != 0};
    return platform::pc_stroke_for_usage(static_cast<std::uint16_t>(key), mods);
}

} // namespace md::desktop
