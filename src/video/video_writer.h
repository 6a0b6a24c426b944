// The show as a video file through FFmpeg's libraries: .mp4 as H.264 + AAC, .webm and .mkv as
// VP9 + Opus, chosen by the file's extension. Each frame is drawn as the window draws it (the 4:3
// picture, sharp pixels, black bars) and the sound comes from the chip at 48,000 Hz, its sample 0
// at frame 1, so that the sound of frame N plays under frame N's picture. The file is written
// under a temporary name and renamed when finish() completes it. It runs no show and no chip.
// Only the video room's library links it (and FFmpeg's); the program reaches it through
// video_room.h.
#pragma once

#include "outputs/pending_file.h"
#include "outputs/picture_canvas.h"
#include "outputs/video_file.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace md::video {

struct VideoEncoding; // the FFmpeg contexts

class VideoWriter : public outputs::VideoFile {
  public:
    // Opens the encoders for `path`'s extension; throws OutputError naming the path and the fault
    // (an encoder this FFmpeg lacks is named, with the extensions that would work).
    VideoWriter(const std::string& path, const outputs::VideoSettings& settings);
    // Without finish(), the temporary file is removed.
    ~VideoWriter() override;
    VideoWriter(const VideoWriter&) = delete;
    VideoWriter& operator=(const VideoWriter&) = delete;

    // Frame `frame` begins: its picture becomes the video's frame(s) for its 1/70 s.
    void retrace_begins(std::uint32_t frame, const platform::VideoState& video) override;
    // Sound at outputs::VIDEO_SAMPLE_RATE, mono.
    void write_samples(const std::int16_t* samples, std::size_t count) override;
    // Encodes what is left, completes the file and renames it; throws OutputError.
    void finish() override;

    std::uint64_t frames_encoded() const override {
        return static_cast<std::uint64_t>(next_frame_);
    }

  private:
    void encode_picture(std::int64_t pts);
    void encode_sound_frame(const std::int16_t* samples, std::size_t count);

    outputs::PendingFile file_;
    outputs::VideoSettings settings_;
    std::unique_ptr<VideoEncoding> enc_;
    outputs::PictureCanvas canvas_;
    std::vector<std::int16_t> sound_; // samples waiting for a whole codec frame
    std::size_t sound_frame_ = 0;     // the audio codec's samples per frame
    std::int64_t sound_pts_ = 0;
    std::int64_t next_frame_ = 0;
    bool finished_ = false;
};

// The extensions --video takes whose encoders this FFmpeg has, e.g. ".mp4, .webm, .mkv".
std::string video_extensions_available();

} // namespace md::video
