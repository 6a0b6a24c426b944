// Presentation of a composed frame: one straight copy of the back buffer to the Screen.
#include "gfx/image.h"

#include <cstring>

namespace md::gfx {

void present_frame(platform::VgaPort& vga, ConstImageView back_buffer) {
    std::memcpy(vga.screen(), back_buffer.data(), IMAGE_BYTES);
}

} // namespace md::gfx
