#include "outputs/png_frames.h"

#include "outputs/pending_file.h"
#include "platform/video_state.h"
#include "png/png_write.h"

#include <cstdio>
#include <filesystem>

namespace md::outputs {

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
    std::uint8_t palette[256 * 3];
    for (int i = 0; i < 256 * 3; ++i) palette[i] = platform::dac_to_8bit(video.dac[i]);
    // Level 1: a frame a retrace is written far more often than read, so speed beats size.
    const png::PngPicture picture{platform::SCREEN_WIDTH, platform::SCREEN_HEIGHT,
                                  video.screen.data(), palette, 1};
    std::string error;
    if (!png::encode_png(picture, bytes_, error)) throw OutputError{dir_ + name + ": " + error};
    // Under a temporary name until it is whole, so a frame on disk is never cut short.
    write_whole_file(dir_ + name, std::string_view(reinterpret_cast<const char*>(bytes_.data()),
                                                   bytes_.size()));
}

} // namespace md::outputs
