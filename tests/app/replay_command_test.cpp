// `musicdisk replay`: a trace into a WAV file on the reference schedule and at the bus timing (a
// tune's own trace gives back the tune's own sound), and a malformed trace refused with one line
// naming the file and the line.
#include "app/options.h"
#include "app/replay_command.h"
#include "app/tune_command.h"
#include "chip/chip_bus.h"
#include "command_run.h"

#include "support/temp_path.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

namespace md::app {
namespace {

std::string write_text(const std::string& name, const std::string& text) {
    const std::string path = test::temp_path(name);
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

CommandRun replay(const std::vector<std::string>& args) {
    return run_command(run_replay_command, args);
}

// The samples of a mono 16-bit WAV written by the program (its data chunk follows a 44-byte
// header).
std::vector<std::int16_t> wav_samples(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::int16_t> samples;
    for (std::size_t i = 44; i + 1 < bytes.size(); i += 2)
        samples.push_back(
            static_cast<std::int16_t>(static_cast<unsigned char>(bytes[i]) |
                                      (static_cast<unsigned char>(bytes[i + 1]) << 8)));
    return samples;
}

// A sine keyed in frame 2 after a set-up in frame 1, released in frame 5, ending at frame 8; a
// line the replay does not know in between.
const char* const TRACE = "frame 1\nopl 01 20\nopl 23 21\nopl 63 f0\nopl 83 0f\nopl a0 44\n"
                          "frame 2\nopl 43 00\nopl b0 32\n"
                          "key 1c press\n"
                          "frame 5\nopl b0 12\n"
                          "frame 8\n";

TEST(ReplayCommand, RendersATraceIntoAWavFileOnEitherSchedule) {
    const std::string trace = write_text("trace.txt", TRACE);
    const std::string wav = test::temp_path("replay.wav"), bus_wav = test::temp_path("bus.wav");
    EXPECT_EQ(replay({"replay", trace, "--wav", wav}).status, 0);
    EXPECT_EQ(replay({"replay", trace, "--wav", bus_wav, "--bus"}).status, 0);
    const std::vector<std::int16_t> reference = wav_samples(wav), bus = wav_samples(bus_wav);
    ASSERT_EQ(reference.size(), chip::frame_start_sample(9));
    ASSERT_EQ(bus.size(), reference.size());
    // Keyed by the second write of frame 2: 2 samples in on the reference schedule; at the bus
    // timing after the first write's 6 + 22 delay reads and the second's 6 (1 us each).
    auto first_sound = [](const std::vector<std::int16_t>& x) {
        std::size_t i = 0;
        while (i < x.size() && x[i] == 0) ++i;
        return i;
    };
    EXPECT_EQ(first_sound(reference), chip::frame_start_sample(2) + 2 + chip::OUTPUT_LATENCY);
    EXPECT_EQ(first_sound(bus),
              chip::frame_start_sample(2) + chip::bus_samples(6 + 22 + 6) + chip::OUTPUT_LATENCY);
    // Released at frame 5 with release rate 15: silent again before the end.
    EXPECT_EQ(reference.back(), 0);
    EXPECT_NE(reference[chip::frame_start_sample(4)], 0);
}

TEST(ReplayCommand, ATunesOwnTraceReplayedAtTheBusTimingGivesItsOwnSound) {
    const std::string trace = test::temp_path("tune.trace"), wav = test::temp_path("tune.wav");
    const std::string again = test::temp_path("again.wav");
    const ParsedCommandLine tune = parse_command_line(
        {"tune", "3", "--headless", "--seconds", "3", "--trace", trace, "--wav", wav});
    ASSERT_EQ(tune.error, "");
    ASSERT_EQ(run_tune_command(tune.options, stderr), 0);
    ASSERT_EQ(replay({"replay", trace, "--bus", "--wav", again}).status, 0);
    const std::vector<std::int16_t> played = wav_samples(wav), replayed = wav_samples(again);
    ASSERT_GT(played.size(), 100000u);
    EXPECT_EQ(replayed, played);
}

TEST(ReplayCommand, AMalformedLineIsRefusedWithItsNumber) {
    const std::string trace = write_text("bad.txt", "frame 1\nopl 20 01\nopl 2 01\n");
    const std::string wav = test::temp_path("bad.wav");
    const CommandRun run = replay({"replay", trace, "--wav", wav});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "musicdisk: " + trace +
                           ": line 3: 'opl 2 01' is not 'opl RR VV' with two hex digits each\n");
    EXPECT_FALSE(std::ifstream(wav).good()) << "nothing written";
}

TEST(ReplayCommand, CommandLine) {
    EXPECT_EQ(parse_command_line({"replay"}).error, "replay needs a trace file");
    EXPECT_EQ(
        parse_command_line({"replay", "t", "--bus", "--wav", "w", "--sample-rate", "44100"}).error,
        "");
    EXPECT_EQ(parse_command_line({"tune", "1", "--bus"}).error,
              "--bus does not go with this command");
    const CommandRun missing = replay({"replay", test::temp_path("none.txt")});
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("cannot read"), std::string::npos) << missing.err;
}

} // namespace
} // namespace md::app
