// A SampleSink that writes mono 16-bit sound through libsndfile in one of the formats the program
// offers (FLAC, Opus, Ogg Vorbis, MP3, WAV), with string tags. It writes exactly the path it is
// given: the temporary name and the rename are PendingFile's, resampling is Resampler's.
#pragma once

#include "platform/audio_sink.h"

#include <cstdint>
#include <optional>
#include <string>

struct sf_private_tag; // libsndfile's handle

namespace md::outputs {

enum class SoundFormat { Flac, Opus, Ogg, Mp3, Wav };

// "flac", "opus", "ogg", "mp3", "wav": the option value and the file extension.
const char* sound_format_name(SoundFormat format);
std::optional<SoundFormat> parse_sound_format(const std::string& name);
// Whether the format stores samples at `rate`; when not, `why` lists the rates it takes.
bool sound_format_takes_rate(SoundFormat format, std::uint32_t rate, std::string& why);

struct SoundTags {
    std::string title, artist, album, track, date, comment;
};

class SoundFileWriter : public platform::SampleSink {
  public:
    // Creates `path` for samples at `rate`; `shown_name` is the name failures give (the final
    // name, when `path` is a temporary one). Throws OutputError when libsndfile cannot.
    SoundFileWriter(const std::string& path, const std::string& shown_name, SoundFormat format,
                    std::uint32_t rate, const SoundTags& tags = {});
    ~SoundFileWriter() override;
    SoundFileWriter(const SoundFileWriter&) = delete;
    SoundFileWriter& operator=(const SoundFileWriter&) = delete;

    // Throws OutputError when the samples cannot all be written (a full disk, say); later calls
    // write nothing.
    void write_samples(const std::int16_t* samples, std::size_t count) override;
    // Completes the file; throws OutputError when that fails. Later calls do nothing.
    void close();

    std::uint64_t samples_written() const { return samples_; }
    bool failed() const { return failed_; }

  private:
    [[noreturn]] void fail(const std::string& reason);

    sf_private_tag* file_ = nullptr;
    std::string shown_;
    std::uint64_t samples_ = 0;
    bool failed_ = false;
};

} // namespace md::outputs
