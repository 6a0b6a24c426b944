// A video file being written, as a run sees it: pictures at each retrace, the chip's sound at
// VIDEO_SAMPLE_RATE, and finish() to complete it. The encoder itself is the video room's
// (video/video_room.h), a library loaded only when a video is asked for; nothing here encodes.
#pragma once

#include "platform/audio_sink.h"
#include "platform/frame_observer.h"

#include <cstdint>

namespace md::outputs {

inline constexpr int VIDEO_SAMPLE_RATE = 48000;

struct VideoSettings {
    int width = 1440, height = 1080;
    int fps = 70; // at most 70: frames are chosen evenly by time, none is made up
};

class VideoFile : public platform::FrameObserver, public platform::SampleSink {
  public:
    // Encodes what is left, completes the file and renames it into place; throws OutputError.
    // Without it the file is removed when the VideoFile goes.
    virtual void finish() = 0;
    virtual std::uint64_t frames_encoded() const = 0;
};

} // namespace md::outputs
