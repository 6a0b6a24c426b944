// Writes an RGB image as an 8-bit RGB PNG file. File output only.
#pragma once

#include "piano_roll.h"

#include <string>

namespace tunec {

// False with `error` set when the file cannot be written.
bool write_rgb_png(const std::string& path, const RgbImage& image, std::string& error);

} // namespace tunec
