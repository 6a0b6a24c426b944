#include "outputs/png_frames.h"

#include "platform/video_state.h"

#include <png.h>

#include <cstdio>
#include <filesystem>

namespace md::outputs {

bool write_indexed_png(const std::string& path, const platform::VideoState& video,
                       std::string& error) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        error = "cannot write " + path;
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        error = "cannot encode " + path;
        return false;
    }
    png_init_io(png, f);
    png_set_compression_level(png, 1);
    png_set_IHDR(png, info, platform::SCREEN_WIDTH, platform::SCREEN_HEIGHT, 8,
                 PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_color palette[256];
    for (int i = 0; i < 256; ++i) {
        palette[i].red = platform::dac_to_8bit(video.dac[i * 3]);
        palette[i].green = platform::dac_to_8bit(video.dac[i * 3 + 1]);
        palette[i].blue = platform::dac_to_8bit(video.dac[i * 3 + 2]);
    }
    png_set_PLTE(png, info, palette, 256);
    png_write_info(png, info);
    for (int y = 0; y < platform::SCREEN_HEIGHT; ++y) {
        png_write_row(png, video.screen.data() + y * platform::SCREEN_WIDTH);
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    if (std::fclose(f) != 0) {
        error = "cannot finish " + path;
        return false;
    }
    return true;
}

PngFrames::PngFrames(std::string dir, std::uint32_t first, std::uint32_t last)
    : dir_(std::move(dir)), first_(first), last_(last) {
    std::error_code ec;
    std::filesystem::create_directories(dir_, ec);
    if (ec) throw OutputError{"cannot create directory " + dir_ + ": " + ec.message()};
}

void PngFrames::retrace_begins(std::uint32_t frame, const platform::VideoState& video) {
    if (frame < first_ || frame > last_) return;
    char name[32];
    std::snprintf(name, sizeof name, "/frame-%06u.png", frame);
    std::string error;
    if (!write_indexed_png(dir_ + name, video, error)) throw OutputError{error};
}

} // namespace md::outputs
