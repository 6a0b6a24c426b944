// Sound files through libsndfile: every format written and read back (length, samples for the
// lossless ones, tags), the rates each codec refuses, a full disk reported, and the temporary
// name that only becomes the final one on commit.
#include "outputs/output_error.h"
#include "outputs/pending_file.h"
#include "outputs/sound_file.h"
#include "support/temp_path.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <vector>

namespace md::test {
namespace {

// Writes a generated 440 Hz tone through SoundFileWriter and reads it back with plain libsndfile
// calls, so the writer is checked by code other than its own. The failure tests expect an
// OutputError whose message starts with the name the user knows, not the path being written. The
// PendingFile tests follow one file through its temporary name, the commit and the destructor.
// Files that the tests leave at a final path are removed by the tests themselves.
std::vector<std::int16_t> tone(std::size_t n, std::uint32_t rate) {
    std::vector<std::int16_t> x(n);
    for (std::size_t i = 0; i < n; ++i)
        x[i] = static_cast<std::int16_t>(12000 * std::sin(2 * M_PI * 440.0 * i / rate));
    return x;
}

struct ReadBack {
    SF_INFO info{};
    std::vector<std::int16_t> samples;
    std::string title, artist, album, track;
};

// A file that cannot be opened fails the test but does not end it: the caller gets an empty
// ReadBack and its own checks fail as well. The zeroed info matters, because libsndfile expects a
// format of 0 when opening an ordinary file for reading.
ReadBack read_back(const std::string& path) {
    ReadBack r;
    SNDFILE* f = sf_open(path.c_str(), SFM_READ, &r.info);
    if (f == nullptr) {
        ADD_FAILURE() << path << ": " << sf_strerror(nullptr);
        return r;
    }
    r.samples.resize(static_cast<std::size_t>(r.info.frames));
    // The header's frame count only sizes the buffer; this cuts it to what was really decoded.
    // sf_read_short counts items, which equal frames only for mono.
    r.samples.resize(static_cast<std::size_t>(sf_read_short(f, r.samples.data(), r.info.frames)));
    // libsndfile returns null for a tag the file lacks. The text is copied because the library's
    // pointer is not to be used after sf_close.
    auto text = [&](int kind) {
        const char* s = sf_get_string(f, kind);
        return std::string(s ? s : "");
    };
    r.title = text(SF_STR_TITLE);
    r.artist = text(SF_STR_ARTIST);
    r.album = text(SF_STR_ALBUM);
    r.track = text(SF_STR_TRACKNUMBER);
    sf_close(f);
    return r;
}

TEST(SoundFileWriter, EveryFormatReadsBackWithItsLengthAndTags) {
    const struct {
        outputs::SoundFormat format;
        std::uint32_t rate;
        bool lossless;
    } cases[] = {
        {outputs::SoundFormat::Wav, 49716, true},   {outputs::SoundFormat::Flac, 44100, true},
        {outputs::SoundFormat::Flac, 49716, true},  {outputs::SoundFormat::Ogg, 48000, false},
        {outputs::SoundFormat::Opus, 48000, false}, {outputs::SoundFormat::Mp3, 44100, false},
    };
    const outputs::SoundTags tags{"Voltage Rush", "Some Author", "MUSICDISK", "5",
                                  "2026",         "FM chip"};
    for (const auto& c : cases) {
        SCOPED_TRACE(outputs::sound_format_name(c.format));
        const std::string path =
            temp_path(std::string("tone.") + outputs::sound_format_name(c.format));
        // Half a second of sound, for example 24858 samples at 49716 Hz.
        const auto x = tone(c.rate / 2, c.rate);
        {
            outputs::SoundFileWriter w(path, path, c.format, c.rate, tags);
            // Two writes of unequal size show that the stream carries on across calls without a
            // gap or repeat.
            w.write_samples(x.data(), 1000);
            w.write_samples(x.data() + 1000, x.size() - 1000);
            // The file has to be closed before it is read back, so that headers and buffered codec
            // data are complete.
            w.close();
        }
        const ReadBack r = read_back(path);
        EXPECT_EQ(r.info.samplerate, static_cast<int>(c.rate));
        EXPECT_EQ(r.info.channels, 1);
        // Lossy codecs may pad to their block size; a frame of the show is 1/70 s.
        EXPECT_NEAR(static_cast<double>(r.samples.size()), static_cast<double>(x.size()),
                    c.lossless ? 0.0 : c.rate / 70.0);
        // Exact samples can be asked only of the lossless formats; the others are held to the
        // length tolerance above, about 686 samples at 48000 Hz.
        if (c.lossless) {
            EXPECT_EQ(r.samples, x);
        }
        if (c.format != outputs::SoundFormat::Wav) { // WAV's INFO chunk has no album or track here
            EXPECT_EQ(r.title, tags.title);
            EXPECT_EQ(r.artist, tags.artist);
        }
        std::filesystem::remove(path);
    }
}

TEST(SoundFileWriter, RatesTheCodecsRefuse) {
    std::string why;
    EXPECT_TRUE(outputs::sound_format_takes_rate(outputs::SoundFormat::Flac, 49716, why));
    EXPECT_TRUE(outputs::sound_format_takes_rate(outputs::SoundFormat::Opus, 48000, why));
    EXPECT_FALSE(outputs::sound_format_takes_rate(outputs::SoundFormat::Opus, 44100, why));
    // Compared right after the refusal, because the next call is handed the same string.
    EXPECT_EQ(why, "opus takes the rates 8000, 12000, 16000, 24000, 48000 Hz");
    EXPECT_FALSE(outputs::sound_format_takes_rate(outputs::SoundFormat::Mp3, 49716, why));
    EXPECT_EQ(outputs::parse_sound_format("ogg"), outputs::SoundFormat::Ogg);
    EXPECT_EQ(outputs::parse_sound_format("aiff"), std::nullopt);
}

TEST(SoundFileWriter, AFullDiskIsOneLineNamingTheFile) {
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    const auto x = tone(49716, 49716);
    try {
        // The first argument is the path opened, the second the name used in messages, so the two
        // can differ.
        outputs::SoundFileWriter w("/dev/full", "out.wav", outputs::SoundFormat::Wav, 49716);
        // Twenty seconds of 16-bit sound, nearly 2 MB, are pushed out. The error may surface in a
        // write or in close(), so both stand inside the try.
        for (int i = 0; i < 20; ++i) w.write_samples(x.data(), x.size());
        w.close();
        FAIL() << "no failure reported";
    } catch (const outputs::OutputError& e) {
        EXPECT_EQ(e.message.rfind("out.wav: ", 0), 0u) << e.message;
        EXPECT_EQ(e.message.find('\n'), std::string::npos) << e.message;
    }
}

TEST(PendingFile, TheFinalNameAppearsOnlyOnCommit) {
    const std::string path = temp_path("pending.txt");
    {
        outputs::PendingFile p(path);
        // Being in the same folder keeps the commit a rename within one file system, with no
        // copying.
        EXPECT_EQ(std::filesystem::path(p.temp_path()).parent_path(),
                  std::filesystem::path(path).parent_path());
        // The unnamed stream is destroyed at the end of this statement, so the text is flushed and
        // closed before the commit.
        std::ofstream(p.temp_path()) << "done";
        EXPECT_FALSE(std::filesystem::exists(path));
        p.commit();
        EXPECT_FALSE(std::filesystem::exists(p.temp_path()));
    }
    // Checked after the destructor has run: its clean-up must not touch a committed file.
    EXPECT_TRUE(std::filesystem::exists(path));
    // The abandoned case below reuses this path and needs it absent, or its last check would fail.
    std::filesystem::remove(path);

    // Declared outside the block because the name is needed after the PendingFile is gone.
    std::string temp;
    {
        outputs::PendingFile p(path); // abandoned: a run that failed or was stopped
        temp = p.temp_path();
        std::ofstream(temp) << "half";
    }
    EXPECT_FALSE(std::filesystem::exists(temp));
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(PendingFile, ACommitThatCannotRenameNamesTheFile) {
    // Construction succeeds even though the folder does not exist; the failure is reported by
    // commit().
    outputs::PendingFile p(
        "/nonexistent-folder/x.flac"); // nothing was created at the temporary name
    try {
        p.commit();
        FAIL() << "no failure reported";
    } catch (const outputs::OutputError& e) {
        // The whole text is compared, so the message must give the final name and the system's
        // reason, and not the temporary name.
        EXPECT_EQ(e.message, "/nonexistent-folder/x.flac: No such file or directory");
    }
}

} // namespace
} // namespace md::test
