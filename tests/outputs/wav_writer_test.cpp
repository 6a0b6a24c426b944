// WAV output: the header fields and samples read back, a file left complete by an exception, and
// sox reading it.
#include "outputs/wav_writer.h"

#include "test_files.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace md::test {
namespace {

// Builds the string straight from iterators, so the caller must know that four bytes exist at the
// offset; expect_wav asserts the file size first.
std::string tag(const std::vector<unsigned char>& b, std::size_t at) {
    return std::string(b.begin() + static_cast<long>(at), b.begin() + static_cast<long>(at) + 4);
}

// Steps by 37 from -20000 and wraps at 16 bits: index 1426 gives 32762 and index 1427 gives
// -32737. Long ramps thus cover negative, positive and wrapped values, and neighbouring samples
// differ, so a lost or swapped sample shows.
std::vector<std::int16_t> ramp(std::size_t n) {
    std::vector<std::int16_t> x(n);
    for (std::size_t i = 0; i < n; ++i) x[i] = static_cast<std::int16_t>(i * 37 - 20000);
    return x;
}

void expect_wav(const std::string& path, std::uint32_t rate, const std::vector<std::int16_t>& x) {
    auto b = file_bytes(path);
    // The layout is a 44-byte header and two bytes per mono sample. A wrong size returns from this
    // helper at once, which keeps the fixed offsets below inside the vector.
    ASSERT_EQ(b.size(), 44 + 2 * x.size());
    EXPECT_EQ(tag(b, 0), "RIFF");
    // The RIFF size leaves out its own first 8 bytes, hence 44 - 8 = 36 plus the data: 6036 for
    // 3000 samples.
    EXPECT_EQ(u32(b, 4), 36 + 2 * x.size());
    EXPECT_EQ(tag(b, 8), "WAVE");
    EXPECT_EQ(tag(b, 12), "fmt ");
    EXPECT_EQ(u32(b, 16), 16u);
    EXPECT_EQ(u16(b, 20), 1); // PCM
    EXPECT_EQ(u16(b, 22), 1); // mono
    EXPECT_EQ(u32(b, 24), rate);
    // Bytes per second: one channel of two bytes, so 88200 at 44100 Hz.
    EXPECT_EQ(u32(b, 28), 2 * rate);
    EXPECT_EQ(u16(b, 32), 2);
    EXPECT_EQ(u16(b, 34), 16);
    EXPECT_EQ(tag(b, 36), "data");
    EXPECT_EQ(u32(b, 40), 2 * x.size());
    for (std::size_t i = 0; i < x.size(); ++i)
        ASSERT_EQ(static_cast<std::int16_t>(u16(b, 44 + 2 * i)), x[i]) << i;
}

TEST(WavWriter, WritesHeaderAndSamples) {
    std::string path = temp_path("plain.wav");
    auto x = ramp(3000);
    {
        // The inner scope ends the writer's life before the file is read back; nothing here calls
        // close, so the destructor has to complete the header.
        WavWriter wav(path);
        wav.write_samples(x.data(), 1000);
        wav.write_samples(x.data() + 1000, 2000);
        EXPECT_EQ(wav.samples_written(), 3000u);
    }
    // With no rate given to the constructor, the header must say 49716.
    expect_wav(path, 49716, x);
    std::filesystem::remove(path);
}

TEST(WavWriter, IsCompleteWhenAnExceptionEndsTheRun) {
    std::string path = temp_path("thrown.wav");
    auto x = ramp(711);
    // Unwinding destroys the writer before the handler runs, so the check after it sees what the
    // destructor left.
    try {
        WavWriter wav(path, 44100);
        wav.write_samples(x.data(), x.size());
        throw std::runtime_error("the run ends");
    } catch (const std::runtime_error&) {
    }
    expect_wav(path, 44100, x);
    std::filesystem::remove(path);
}

TEST(WavWriter, CloseTwiceAndWritesAfterCloseAreHarmless) {
    std::string path = temp_path("closed.wav");
    auto x = ramp(10);
    WavWriter wav(path);
    wav.write_samples(x.data(), x.size());
    wav.close();
    // This write must add nothing: the file is still expected to hold ten samples, 64 bytes in
    // all.
    wav.write_samples(x.data(), x.size());
    wav.close();
    expect_wav(path, 49716, x);
    std::filesystem::remove(path);
}

TEST(WavWriter, UnwritablePathThrows) {
    EXPECT_THROW(WavWriter("/nonexistent-folder/x.wav"), std::runtime_error);
}

TEST(WavWriter, SoxReadsTheFile) {
    if (std::system("command -v sox >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "sox is not installed (scripts/deps.sh test installs it)";
    std::string path = temp_path("sox.wav");
    auto x = ramp(4971);
    {
        WavWriter wav(path);
        wav.write_samples(x.data(), x.size());
    }
    // The quotes keep the path one shell word, and 2>&1 puts sox's own error text into the line
    // that a failed check prints.
    std::string command = "sox --i -s '" + path + "' 2>&1";
    std::FILE* p = popen(command.c_str(), "r");
    ASSERT_NE(p, nullptr);
    char line[128] = {};
    ASSERT_NE(std::fgets(line, sizeof line, p), nullptr);
    // The line is read before pclose, which ends the stream and returns the command's exit status.
    EXPECT_EQ(pclose(p), 0) << line;
    EXPECT_EQ(std::strtoul(line, nullptr, 10), x.size()) << line;
    std::filesystem::remove(path);
}

} // namespace
} // namespace md::test
