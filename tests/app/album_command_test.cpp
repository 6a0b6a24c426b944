// The album command end to end: every format written and read back through libsndfile (length =
// intro + loops + fade within one frame, tags, silence at the end of the fade, no clipping in the
// lossless files), the FLAC cover and track total read through libFLAC, the playlist in track
// order, and the failures: a folder that cannot be made, formats and rates refused, Ctrl+C.
#include "app/album_command.h"
#include "app/module_source.h"
#include "app/options.h"
#include "chip/chip_bus.h"
#include "command_run.h"
#include "music/module_info.h"
#include "support/temp_path.h"

#include <FLAC/metadata.h>
#include <gtest/gtest.h>
#include <sndfile.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <unistd.h>

namespace md::app {
namespace {

namespace fs = std::filesystem;

CommandRun album(const std::vector<std::string>& args) {
    return run_command(run_album_command, args);
}

// Frames the album plays of `tune`: the intro, `loops` passes and the fade.
std::uint64_t album_frames(int tune, int loops, double fade) {
    std::string error;
    const auto src = load_module_source(std::to_string(tune), error);
    const music::SongLoop loop = music::song_loop(src->module, src->rate);
    return loop.loop_frame - 1 + loops * (loop.return_frame - loop.loop_frame) +
           static_cast<std::uint64_t>(fade * 70);
}

std::vector<std::string> names_in(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(Album, EveryFormatReadsBackWithItsLengthTagsAndFade) {
    const struct {
        const char* format;
        int rate;
        bool lossless;
    } cases[] = {{"flac", 44100, true},
                 {"wav", 44100, true},
                 {"opus", 48000, false},
                 {"ogg", 48000, false},
                 {"mp3", 48000, false}};
    const fs::path dir = test::temp_path("album-formats");
    const std::uint64_t frames = album_frames(1, 1, 1.5); // the shortest tune
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        const CommandRun r = album(
            {"album", dir, "--tunes", "1", "--loops", "1", "--fade", "1.5", "--format", c.format});
        ASSERT_EQ(r.status, 0) << r.err;
        const fs::path path = dir / (std::string("01 - NEON SUNRISE.") + c.format);
        SF_INFO info{};
        SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
        ASSERT_NE(f, nullptr) << sf_strerror(nullptr);
        EXPECT_EQ(info.samplerate, c.rate);
        std::vector<short> x(static_cast<std::size_t>(info.frames));
        x.resize(static_cast<std::size_t>(sf_read_short(f, x.data(), info.frames)));
        const double expected = frames * c.rate / 70.0;
        EXPECT_NEAR(static_cast<double>(x.size()), expected, c.rate / 70.0);
        EXPECT_STREQ(sf_get_string(f, SF_STR_TITLE), "NEON SUNRISE");
        EXPECT_NE(sf_get_string(f, SF_STR_ARTIST), nullptr);
        if (std::string(c.format) != "wav") {
            EXPECT_STREQ(sf_get_string(f, SF_STR_ALBUM), "MUSICDISK");
        }
        sf_close(f);
        // The last 2 ms of the fade are (all but) silent, whatever the music: the gain there is
        // under 2 / 1500 of full scale, at most 44. The music before it is not.
        const std::size_t tail = static_cast<std::size_t>(c.rate / 500);
        int tail_peak = 0, peak = 0, clipped = 0;
        for (std::size_t i = 0; i < x.size(); ++i) {
            int& max = i + tail >= x.size() ? tail_peak : peak;
            max = std::max(max, std::abs(static_cast<int>(x[i])));
            clipped += x[i] == 32767 || x[i] == -32768;
        }
        EXPECT_LT(tail_peak, c.lossless ? 100 : 400);
        EXPECT_GT(peak, 3000);
        // Lossy decoders may overshoot on their own; the program's fade and resampler must not.
        if (c.lossless) {
            EXPECT_EQ(clipped, 0);
        }
    }
    fs::remove_all(dir);
}

TEST(Album, FlacCarriesTheCoverAndTheTrackTotalAndThePlaylistIsInTrackOrder) {
    const fs::path dir = test::temp_path("album-flac");
    const CommandRun r = album({"album", dir, "--tunes", "3,1", "--loops", "1", "--fade", "0"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(names_in(dir),
              (std::vector<std::string>{"01 - NEON SUNRISE.flac", "03 - GLASS OCEAN.flac",
                                        "MUSICDISK.m3u", "cover.png"}));
    std::ifstream m3u(dir / "MUSICDISK.m3u");
    std::vector<std::string> entries;
    for (std::string line; std::getline(m3u, line);)
        if (!line.empty() && line[0] != '#') entries.push_back(line);
    EXPECT_EQ(entries,
              (std::vector<std::string>{"01 - NEON SUNRISE.flac", "03 - GLASS OCEAN.flac"}));

    const std::string flac = dir / "03 - GLASS OCEAN.flac";
    FLAC__StreamMetadata* picture = nullptr;
    ASSERT_TRUE(FLAC__metadata_get_picture(flac.c_str(), &picture,
                                           FLAC__STREAM_METADATA_PICTURE_TYPE_FRONT_COVER,
                                           "image/png", nullptr, -1, -1, -1, -1));
    EXPECT_EQ(picture->data.picture.width * 3, picture->data.picture.height * 4u); // 4:3
    EXPECT_EQ(picture->data.picture.data_length, fs::file_size(dir / "cover.png"));
    FLAC__metadata_object_delete(picture);
    FLAC__StreamMetadata* tags = nullptr;
    ASSERT_TRUE(FLAC__metadata_get_tags(flac.c_str(), &tags));
    std::string comments;
    for (FLAC__uint32 i = 0; i < tags->data.vorbis_comment.num_comments; ++i)
        comments += std::string(reinterpret_cast<const char*>(
                        tags->data.vorbis_comment.comments[i].entry)) +
                    "\n";
    FLAC__metadata_object_delete(tags);
    for (const char* tag :
         {"title=GLASS OCEAN\n", "album=MUSICDISK\n", "tracknumber=3\n", "TRACKTOTAL=9\n", "date="})
        EXPECT_NE(comments.find(tag), std::string::npos) << tag << " in\n" << comments;
    EXPECT_NE(comments.find("YM3812"), std::string::npos) << comments;
    fs::remove_all(dir);
}

TEST(Album, BadFormatsAndRatesAreRefusedOnTheCommandLine) {
    const struct {
        std::vector<std::string> args;
        const char* error;
    } cases[] = {
        {{"album", "d", "--format", "aiff"}, "--format: 'aiff' is not flac, opus, ogg, mp3 or wav"},
        {{"album", "d", "--format", "opus", "--sample-rate", "44100"},
         "--sample-rate 44100: opus takes the rates 8000, 12000, 16000, 24000, 48000 Hz"},
        {{"album", "d", "--format", "mp3", "--sample-rate", "chip"},
         "--sample-rate 49716: mp3 takes the rates 8000, 11025, 12000, 16000, 22050, 24000, "
         "32000, 44100, 48000 Hz"},
        {{"album", "d", "--tunes", "2,10"}, "--tunes: '10' is not 1..9"},
        {{"album"}, "album needs a folder to write the files into"},
    };
    for (const auto& c : cases) EXPECT_EQ(parse_command_line(c.args).error, c.error);
    EXPECT_EQ(parse_command_line({"album", "d", "--format", "flac", "--sample-rate", "chip"})
                  .options.sample_rate,
              49716u);
}

TEST(Album, AFolderThatCannotBeMadeIsOneLineAndStatusOne) {
    const fs::path file = test::temp_path("album-not-a-folder");
    std::ofstream(file) << "a file";
    const CommandRun r = album({"album", (file / "sub").string(), "--tunes", "1"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err.rfind("musicdisk: " + (file / "sub").string() + ": ", 0), 0u) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    fs::remove(file);
}

TEST(Album, CtrlCStopsAndLeavesNoFileUnderItsFinalName) {
    const fs::path dir = test::temp_path("album-stopped");
    // The interrupt comes once the first file is being written (its temporary name is there), so
    // the run's handler is in place however slow the build is; a fixed delay raced it under the
    // sanitizers.
    std::thread interrupt([dir] {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        std::error_code ec;
        while (std::chrono::steady_clock::now() < deadline &&
               (!fs::exists(dir, ec) || fs::is_empty(dir, ec)))
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        ::kill(::getpid(), SIGINT);
    });
    const CommandRun r = album({"album", dir, "--format", "wav", "--loops", "3"});
    interrupt.join();
    ASSERT_EQ(r.status, 130) << r.err;
    EXPECT_NE(r.err.find("stopped"), std::string::npos) << r.err;
    // Whole files only: each one there reads back complete, no temporary file is left, and with
    // the run cut short there is no playlist.
    for (const std::string& name : names_in(dir)) {
        EXPECT_NE(name[0], '.') << name;
        EXPECT_NE(name, "MUSICDISK.m3u");
        if (name.ends_with(".wav")) {
            SF_INFO info{};
            SNDFILE* f = sf_open((dir / name).c_str(), SFM_READ, &info);
            ASSERT_NE(f, nullptr) << name;
            sf_close(f);
        }
    }
    fs::remove_all(dir);
}

} // namespace
} // namespace md::app
