// libsndfile's formats and subtypes for each SoundFormat, the rates the lossy codecs accept, and
// every write and the close checked.
#include "outputs/sound_file.h"

#include "outputs/output_error.h"
#include "outputs/pending_file.h"

#include <sndfile.h>

#include <algorithm>
#include <array>

namespace md::outputs {
namespace {

struct FormatRow {
    SoundFormat format;
    const char* name;
    int sf_format;
    std::array<std::uint32_t, 9> rates; // the only rates the codec takes; all zero: any rate
};

constexpr FormatRow FORMATS[] = {
    {SoundFormat::Flac, "flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, {}},
    {SoundFormat::Opus, "opus", SF_FORMAT_OGG | SF_FORMAT_OPUS, {8000, 12000, 16000, 24000, 48000}},
    {SoundFormat::Ogg, "ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, {}},
    {SoundFormat::Mp3,
     "mp3",
     SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III,
     {8000, 11025, 12000, 16000, 22050, 24000, 32000, 44100, 48000}},
    {SoundFormat::Wav, "wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, {}},
};

// The search result is dereferenced without a check against the end, so each SoundFormat value
// needs its row in FORMATS.
const FormatRow& row(SoundFormat format) {
    return *std::find_if(std::begin(FORMATS), std::end(FORMATS),
                         [&](const FormatRow& r) { return r.format == format; });
}

} // namespace

const char* sound_format_name(SoundFormat format) {
    return row(format).name;
}

std::optional<SoundFormat> parse_sound_format(const std::string& name) {
    for (const FormatRow& r : FORMATS)
        if (name == r.name) return r.format;
    return std::nullopt;
}

// Builds the list in `why` while searching, so the text is meaningful only when the result is
// false. Opus at 44100 passes its five rates, stops at the zero padding and gives "opus takes the
// rates 8000, 12000, 16000, 24000, 48000 Hz"; at 16000 it returns true with "8000, 12000" left in
// `why`.
bool sound_format_takes_rate(SoundFormat format, std::uint32_t rate, std::string& why) {
    const FormatRow& r = row(format);
    if (r.rates[0] == 0) return true;
    why.clear();
    for (std::uint32_t allowed : r.rates) {
        if (allowed == 0) break;
        if (allowed == rate) return true;
        why += (why.empty() ? "" : ", ") + std::to_string(allowed);
    }
    why = std::string(r.name) + " takes the rates " + why + " Hz";
    return false;
}

SoundFileWriter::SoundFileWriter(const std::string& path, const std::string& shown_name,
                                 SoundFormat format, std::uint32_t rate, const SoundTags& tags)
    : shown_(shown_name) {
    SF_INFO info{};
    info.samplerate = static_cast<int>(rate);
    info.channels = 1;
    info.format = row(format).sf_format;
    if (!sf_format_check(&info)) {
        throw OutputError{output_failure(shown_, std::string("this libsndfile cannot write ") +
                                                     sound_format_name(format) + " at " +
                                                     std::to_string(rate) + " Hz")};
    }
    file_ = sf_open(path.c_str(), SFM_WRITE, &info);
    // After a failed open there is no handle to ask, and libsndfile gives the reason for a null
    // one.
    if (file_ == nullptr) throw OutputError{output_failure(shown_, sf_strerror(nullptr))};
    // Tags go in before the first sample: the Ogg and FLAC writers put them in the header.
    const std::pair<int, const std::string*> strings[] = {
        {SF_STR_TITLE, &tags.title}, {SF_STR_ARTIST, &tags.artist},
        {SF_STR_ALBUM, &tags.album}, {SF_STR_TRACKNUMBER, &tags.track},
        {SF_STR_DATE, &tags.date},   {SF_STR_COMMENT, &tags.comment},
    };
    for (const auto& [kind, text] : strings) {
        if (text->empty()) continue;
        // A constructor that throws never gets its destructor run, so the handle has to be closed
        // by fail() here.
        if (sf_set_string(file_, kind, text->c_str()) != 0) fail(sf_strerror(file_));
    }
}

SoundFileWriter::~SoundFileWriter() {
    // The result of this close is dropped; a caller that must know whether the file is complete
    // calls close() first.
    if (file_ != nullptr) sf_close(file_);
}

// Callers pass the text from sf_strerror, which becomes a std::string before the handle is closed,
// so the message outlives it. The null file_ then turns later writes and close() into no-ops.
void SoundFileWriter::fail(const std::string& reason) {
    failed_ = true;
    if (file_ != nullptr) sf_close(file_);
    file_ = nullptr;
    throw OutputError{output_failure(shown_, reason)};
}

void SoundFileWriter::write_samples(const std::int16_t* samples, std::size_t count) {
    if (file_ == nullptr || count == 0) return;
    const sf_count_t written = sf_write_short(file_, samples, static_cast<sf_count_t>(count));
    // A short count is a failure, and samples_ grows only by blocks written whole.
    if (written != static_cast<sf_count_t>(count)) fail(sf_strerror(file_));
    samples_ += count;
}

void SoundFileWriter::close() {
    if (file_ == nullptr) return;
    sf_write_sync(file_);
    // The handle is gone after sf_close even when it reports an error, so the message comes from
    // the returned number, not from file_.
    const int error = sf_close(file_);
    file_ = nullptr;
    if (error != 0) {
        failed_ = true;
        throw OutputError{output_failure(shown_, sf_error_number(error))};
    }
}

} // namespace md::outputs
