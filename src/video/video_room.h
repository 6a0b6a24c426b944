// The video room as the program sees it: a table with the one thing it opens, a video file, that
// the program reaches without including or linking FFmpeg. The room is a library of its own that
// the program loads only for --video, so that other runs never load FFmpeg's libraries.
#pragma once

#include "outputs/video_file.h"

#include <memory>
#include <string>

namespace md::video {

struct VideoRoom {
    // Opens a video file for `path`'s extension; throws OutputError naming the path and the fault.
    std::unique_ptr<outputs::VideoFile> (*open_video)(const std::string& path,
                                                      const outputs::VideoSettings& settings);
};

// The table, for what links the room directly (its library's entry, tests).
const VideoRoom& ffmpeg_video();

// The video library's one exported function, `const VideoRoom* musicdisk_video()`, which returns
// the table.
inline constexpr const char* VIDEO_ENTRY = "musicdisk_video";

} // namespace md::video
