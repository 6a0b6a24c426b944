// The video room's table: the FFmpeg writer behind the program's VideoFile.
#include "video/video_room.h"

#include "video/video_writer.h"

namespace md::video {
namespace {

std::unique_ptr<outputs::VideoFile> open_video(const std::string& path,
                                               const outputs::VideoSettings& settings) {
    return std::make_unique<VideoWriter>(path, settings);
}

constexpr VideoRoom VIDEO{&open_video};

} // namespace

const VideoRoom& ffmpeg_video() {
    return VIDEO;
}

} // namespace md::video
