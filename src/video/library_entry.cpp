// The entry of the video library that the program loads: the one symbol it exports (everything
// else in the library, FFmpeg's calls and its copies of the output code included, stays hidden).
#include "video/video_room.h"

extern "C" __attribute__((visibility("default"))) const md::video::VideoRoom* musicdisk_video() {
    return &md::video::ffmpeg_video();
}
