/*
 * Gets the room from its library by entry name and passes the request on; a null room becomes an
 * OutputError with the text left in `error`.
 */
#include "app/video_link.h"

#include "app/room_library.h"
#include "outputs/output_error.h"
#include "video/video_room.h"

namespace md::app {

std::unique_ptr<outputs::VideoFile> open_video_file(const std::string& path,
                                                    const outputs::VideoSettings& settings) {
    std::string error;
    const video::VideoRoom* room = load_room<video::VideoRoom>(
        {MUSICDISK_VIDEO_LIBRARY, video::VIDEO_ENTRY}, "--video", error);
    if (!room) throw outputs::OutputError{error};
    return room->open_video(path, settings);
}

} // namespace md::app
