// VGM output parsed back: header fields (version, clock, data offset, total samples, loop offset
// and loop samples, GD3 offset), the command stream and the GD3 tags.
#include "outputs/vgm_writer.h"

#include "outputs/output_error.h"

#include "test_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace md::test {
namespace {

struct Parsed {
    struct Write {
        std::uint64_t at; // VGM samples
        std::uint8_t reg, value;
    };
    std::vector<Write> writes;
    std::uint64_t total = 0;
    std::uint64_t loop_at = 0; // VGM samples at the loop offset
    std::size_t end = 0;       // offset of the end command
    std::vector<std::string> tags;
};

// Walks the commands from the data offset; `loop_offset` is the file offset of the loop point.
Parsed parse(const std::vector<unsigned char>& b, std::size_t loop_offset) {
    Parsed p;
    std::size_t pos = 0x34 + u32(b, 0x34);
    while (pos < b.size()) {
        if (pos == loop_offset) p.loop_at = p.total;
        unsigned char c = b[pos];
        if (c == 0x5A) {
            p.writes.push_back({p.total, b[pos + 1], b[pos + 2]});
            pos += 3;
        } else if (c == 0x61) {
            p.total += b[pos + 1] | b[pos + 2] << 8;
            pos += 3;
        } else if (c == 0x62) {
            p.total += 735, pos += 1;
        } else if (c == 0x63) {
            p.total += 882, pos += 1;
        } else if (c >= 0x70 && c <= 0x7F) {
            p.total += c - 0x70 + 1, pos += 1;
        } else if (c == 0x66) {
            p.end = pos;
            break;
        } else {
            ADD_FAILURE() << "unexpected command " << int(c) << " at " << pos;
            break;
        }
    }
    std::size_t gd3 = 0x14 + u32(b, 0x14);
    std::size_t at = gd3 + 12;
    while (at + 1 < b.size()) {
        std::string s;
        while (b[at] || b[at + 1]) s += char(b[at]), at += 2;
        at += 2;
        p.tags.push_back(s);
    }
    return p;
}

TEST(VgmWriter, HeaderCommandsLoopAndTagsReadBack) {
    std::string path = temp_path("loop.vgm");
    struct W {
        std::uint64_t sample;
        std::uint8_t reg, value;
    };
    // Before the loop: 0x01, 0x20, 0xBD set once; in the loop 0xA0/0xB0 change; after the loop's
    // end a write the file must drop, then the closing reset.
    const W intro[] = {{0, 0x01, 0x20}, {0, 0x20, 0x21}, {3, 0xBD, 0xC0}, {711, 0xB0, 0x32}};
    const W loop[] = {{49716, 0xB0, 0x12}, {49717, 0xA0, 0x44}, {70000, 0xB0, 0x32}};
    const W reset[] = {{3 * 49716, 0x01, 0x00},
                       {3 * 49716, 0xBD, 0x00},
                       {3 * 49716, 0xB0, 0x00},
                       {3 * 49716, 0x01, 0x20}};
    {
        outputs::VgmWriter vgm(path, "Tune Title", "Some Author");
        for (W w : intro) vgm.register_written(w.sample, w.reg, w.value);
        vgm.mark_loop(49716);
        for (W w : loop) vgm.register_written(w.sample, w.reg, w.value);
        vgm.mark_loop(70000); // only the first loop point counts
        vgm.mark_loop_end(2 * 49716);
        vgm.register_written(2 * 49716 + 5, 0x43, 0x10); // past the loop's end: dropped
        vgm.end_of_run_writes();
        for (W w : reset) vgm.register_written(w.sample, w.reg, w.value);
        vgm.close(3 * 49716);
    }
    auto b = file_bytes(path);
    ASSERT_GT(b.size(), 0x80u);
    EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "Vgm ");
    EXPECT_EQ(u32(b, 0x04), b.size() - 4);
    EXPECT_EQ(u32(b, 0x08), 0x151u);
    EXPECT_EQ(u32(b, 0x50), 3579545u);
    EXPECT_EQ(0x34 + u32(b, 0x34), 0x80u);
    EXPECT_EQ(u32(b, 0x18), 88200u); // two seconds at 44,100 Hz: the stream ends at the loop's end
    ASSERT_NE(u32(b, 0x1C), 0u);
    std::size_t loop_offset = 0x1C + u32(b, 0x1C);
    EXPECT_EQ(u32(b, 0x20), 88200u - 44100u);

    Parsed p = parse(b, loop_offset);
    EXPECT_EQ(p.total, 88200u);
    EXPECT_EQ(p.loop_at, 44100u);
    // The intro; at the loop offset the registers whose value at the end differs from the loop's
    // start (the loop's 0xA0, the reset's 0xB0 and 0xBD), the key-on ones last; the loop; the
    // reset after the last wait.
    std::vector<W> expected(std::begin(intro), std::end(intro));
    expected.push_back({49716, 0xA0, 0x00});
    expected.push_back({49716, 0xB0, 0x32});
    expected.push_back({49716, 0xBD, 0xC0});
    expected.insert(expected.end(), std::begin(loop), std::end(loop));
    for (W w : reset) expected.push_back({2 * 49716, w.reg, w.value});
    ASSERT_EQ(p.writes.size(), expected.size());
    for (std::size_t i = 0; i < p.writes.size(); ++i) {
        EXPECT_EQ(p.writes[i].at, outputs::vgm_samples(expected[i].sample)) << i;
        EXPECT_EQ(p.writes[i].reg, expected[i].reg) << i;
        EXPECT_EQ(p.writes[i].value, expected[i].value) << i;
    }
    EXPECT_EQ(std::string(b.begin() + static_cast<long>(p.end) + 1,
                          b.begin() + static_cast<long>(p.end) + 5),
              "Gd3 ");
    EXPECT_EQ(0x14 + u32(b, 0x14), p.end + 1);
    EXPECT_EQ(u32(b, p.end + 5), 0x100u);
    EXPECT_EQ(p.end + 13 + u32(b, p.end + 9), b.size());
    ASSERT_EQ(p.tags.size(), 11u);
    EXPECT_EQ(p.tags[0], "Tune Title");
    EXPECT_EQ(p.tags[6], "Some Author");
    std::filesystem::remove(path);
}

TEST(VgmWriter, ALoopThatNeverEndsIsNoLoop) {
    std::string path = temp_path("short.vgm");
    {
        outputs::VgmWriter vgm(path, "T", "A");
        vgm.register_written(0, 0xB0, 0x32);
        vgm.mark_loop(49716);
        vgm.register_written(60000, 0xB0, 0x12);
        vgm.close(70000);
    }
    auto b = file_bytes(path);
    EXPECT_EQ(u32(b, 0x1C), 0u);
    EXPECT_EQ(u32(b, 0x18), outputs::vgm_samples(70000));
    EXPECT_EQ(parse(b, 0).writes.size(), 2u);
    std::filesystem::remove(path);
}

TEST(VgmWriter, AnUnwritableFolderNamesThePath) {
    try {
        outputs::VgmWriter vgm("/nonexistent-folder/x.vgm", "T", "A");
        FAIL() << "no failure reported";
    } catch (const outputs::OutputError& e) {
        EXPECT_EQ(e.message, "/nonexistent-folder/x.vgm: No such file or directory");
    }
}

TEST(VgmWriter, WithoutALoopTheLoopFieldsStayZero) {
    std::string path = temp_path("noloop.vgm");
    {
        outputs::VgmWriter vgm(path, "T", "A");
        vgm.register_written(100, 0xB0, 0x32);
        vgm.register_written(5'000'000, 0xB0, 0x12); // waits longer than one wait command holds
    }                                                // the destructor closes at the last write
    auto b = file_bytes(path);
    EXPECT_EQ(u32(b, 0x1C), 0u);
    EXPECT_EQ(u32(b, 0x20), 0u);
    EXPECT_EQ(u32(b, 0x18), outputs::vgm_samples(5'000'000));
    Parsed p = parse(b, 0);
    EXPECT_EQ(p.total, outputs::vgm_samples(5'000'000));
    ASSERT_EQ(p.writes.size(), 2u);
    EXPECT_EQ(p.writes[1].at, outputs::vgm_samples(5'000'000));
    std::filesystem::remove(path);
}

} // namespace
} // namespace md::test
