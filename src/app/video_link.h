// How the program reaches the video room (the FFmpeg encoder), a library it loads only when a
// video is asked for. It encodes nothing itself.
#pragma once

#include "outputs/video_file.h"

#include <memory>
#include <string>

namespace md::app {

// Loads the video room and opens a video file at `path`; throws OutputError (the one line a
// failing output gives) when the room's library cannot be loaded or the file cannot be opened.
std::unique_ptr<outputs::VideoFile> open_video_file(const std::string& path,
                                                    const outputs::VideoSettings& settings);

} // namespace md::app
