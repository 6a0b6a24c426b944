// The module writer's layout: event packing, run bytes, one stored track per distinct column in
// order of first use, the header fields, and the limits only the layout can break.
#include "notation/module_layout.h"
#include "notation/module_write.h"

#include <gtest/gtest.h>

namespace md::notation {
namespace {

// Reads a 16-bit value stored low byte first, so bytes 0x40 0x04 give 0x0440. Both bytes must lie
// inside the vector, because operator[] checks no bounds.
int word_at(const std::vector<std::uint8_t>& m, std::size_t at) {
    return m[at] | (m[at + 1] << 8);
}

// The smallest tune the layout tests start from: a single pattern with no events. The instrument
// sits at index 2, so its record is the third one, and the offset checks below depend on that
// position.
Tune one_pattern_tune() {
    Tune t;
    t.title = "T";
    t.author = "A";
    t.instruments[2].defined = true;
    t.instruments[2].name = "THREE";
    t.instruments[2].registers = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    t.patterns.resize(1);
    t.order = {0};
    return t;
}

// The parameter comes first, then the word with its low byte first. The word holds the note from
// bit 12, the octave from bit 9, the instrument from bit 4 and the effect in the low four bits:
// 10, 3, 3, 0 gives 0xA000 + 0x600 + 0x30 = 0xA630, stored as 0x30 0xA6. The last byte is the run
// of the 63 empty rows that follow.
TEST(ModuleWrite, EventPacksItsFieldsIntoParameterAndWord) {
    Column col{};
    col[0] = Cell{false, 10, 3, 3, 0, 37};
    std::vector<std::uint8_t> bytes = encode_column(col);
    ASSERT_EQ(bytes.size(), 4u);
    EXPECT_EQ(bytes[0], 0x25);
    EXPECT_EQ(bytes[1], 0x30);
    EXPECT_EQ(bytes[2], 0xA6);
    EXPECT_EQ(bytes[3], 0x80 + 63);
    Cell max{false, 12, 7, 26, 15, 127};
    EXPECT_EQ(pack_event_word(max), 0xCFAF);
    Column one{};
    one[0] = max;
    std::vector<std::uint8_t> packed = encode_column(one);
    // Round trip through the player's own decoder at the highest field values, so the writer and
    // the player cannot drift apart on the bit positions.
    EXPECT_EQ(cell_of(md::music::decode_event(md::music::Module{packed}, 0).event), max);
}

// A run byte is 0x80 plus the number of empty rows, so a whole empty column is 0xC0. Bit 7 tells a
// run from an event, whose leading parameter byte is at most 127. An event with every field zero
// must still take its three bytes. Between the events at rows 3 and 63 lie rows 4 to 62, hence 59.
TEST(ModuleWrite, EmptyRowsBecomeRunsAndEventsStayEvents) {
    Column col{};
    EXPECT_EQ(encode_column(col), std::vector<std::uint8_t>{0xC0});
    col[3] = Cell{false, 0, 0, 0, 0, 0}; // the all-zero event
    col[63] = Cell{false, 1, 0, 0, 0, 0};
    EXPECT_EQ(encode_column(col),
              (std::vector<std::uint8_t>{0x83, 0, 0, 0, 0x80 + 59, 0, 0, 0x10}));
}

TEST(ModuleWrite, HeaderFieldsLandAtTheirOffsets) {
    Tune t = one_pattern_tune();
    t.title = "NEON SUNRISE";
    t.order = {0, 0, 0};
    WriteResult r = write_module(t, "t");
    ASSERT_TRUE(r.errors.empty());
    const auto& m = r.bytes;
    // Building a string from a bare pointer stops at the first zero byte, so these comparisons
    // also require a terminator after each text.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(m.data())), "NEON SUNRISE");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(m.data() + 24)), "A");
    // Instrument records start at 48 and take 34 bytes each: 23 for the name, then 11 registers.
    // Index 2 therefore begins at 48 + 68, and its registers at 71 + 68.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(m.data() + 48 + 68)), "THREE");
    for (int i = 0; i < 11; ++i) EXPECT_EQ(m[71 + 34 * 2 + i], i + 1);
    EXPECT_EQ(m[71 + 34 * 2 - 1], 0); // name padding
    EXPECT_EQ(m[932], 3);
    EXPECT_EQ(m[933], 0);
    EXPECT_EQ(m[934 + 3], 0);
    EXPECT_EQ(word_at(m, 1090), 1); // one track: the empty one
    EXPECT_EQ(word_at(m, 1092), 0);
    EXPECT_EQ(m[1094], 0xC0);
    EXPECT_EQ(m.size(), 1095u);
}

TEST(ModuleWrite, DistinctColumnsAreStoredOnceInOrderOfFirstUse) {
    Tune t = one_pattern_tune();
    t.patterns.resize(3);
    t.order = {0, 1, 2};
    Cell kick{false, 1, 2, 3, 2, 40};
    t.patterns[0].channels[4][0] = kick; // track 1 (channels 0..3 are the empty track 0)
    t.patterns[1].channels[0][0] = kick; // the same column again: track 1
    t.patterns[2].channels[8][5] = kick; // a different column: track 2
    WriteResult r = write_module(t, "t");
    ASSERT_TRUE(r.errors.empty());
    const auto& m = r.bytes;
    // The pattern table starts at 1072 with nine two-byte track numbers per pattern, which makes
    // the stride 18. The track count follows the last pattern directly.
    auto track_of = [&](int p, int ch) { return word_at(m, 1072 + 18 * p + 2 * ch); };
    EXPECT_EQ(track_of(0, 0), 0);
    EXPECT_EQ(track_of(0, 4), 1);
    EXPECT_EQ(track_of(0, 8), 0);
    EXPECT_EQ(track_of(1, 0), 1);
    EXPECT_EQ(track_of(2, 8), 2);
    std::size_t at = 1072 + 18 * 3;
    ASSERT_EQ(word_at(m, at), 3);
    at += 2;
    // The third track has its event at row 5, so five empty rows precede it and 58 follow.
    std::vector<std::vector<std::uint8_t>> expected = {
        {0xC0}, {40, 0x32, 0x14, 0x80 + 63}, {0x85, 40, 0x32, 0x14, 0x80 + 58}};
    // Each stored track is its number followed by its encoded bytes, with no length field, so the
    // walk advances by the expected sizes.
    for (int n = 0; n < 3; ++n) {
        EXPECT_EQ(word_at(m, at), n);
        at += 2;
        std::vector<std::uint8_t> got(m.begin() + at, m.begin() + at + expected[n].size());
        EXPECT_EQ(got, expected[n]) << "track " << n;
        at += expected[n].size();
    }
    // Ending exactly at the size shows that nothing follows the last track.
    EXPECT_EQ(at, m.size());
}

TEST(ModuleWrite, MoreThan576DistinctColumnsAreRefused) {
    Tune t = one_pattern_tune();
    t.patterns.resize(65); // 585 columns, each made distinct
    for (int p = 0; p < 65; ++p) {
        for (int ch = 0; ch < CHANNEL_COUNT; ++ch) {
            // Row n % 64 and parameter n / 64 together identify n, so no two columns match: 0 and
            // 64 share row 0 but carry parameters 0 and 1. The order list names only pattern 0,
            // yet the columns of all 65 patterns count.
            int n = p * CHANNEL_COUNT + ch;
            t.patterns[p].channels[ch][n % 64] =
                Cell{false, 1, 0, 0, 0, static_cast<std::uint8_t>(n / 64)};
        }
    }
    WriteResult r = write_module(t, "big.tune");
    ASSERT_EQ(r.errors.size(), 1u);
    EXPECT_NE(r.errors[0].message.find("585 distinct"), std::string::npos);
    t.patterns.resize(64); // 576 columns fit
    EXPECT_TRUE(write_module(t, "big.tune").errors.empty());
}

TEST(ModuleWrite, AModuleBeyond64KiBWithThePlayerStateIsRefused) {
    Tune t = one_pattern_tune();
    t.patterns.resize(40); // 360 full distinct columns of 194 bytes
    for (int p = 0; p < 40; ++p) {
        for (int ch = 0; ch < CHANNEL_COUNT; ++ch) {
            for (int row = 0; row < 64; ++row) {
                // With no empty row to shorten it, each column takes 64 * 3 bytes plus its
                // two-byte number, 194 in all. Channel as effect and pattern as parameter keep the
                // columns distinct, and 360 of them stay below the track limit, so size is the
                // sole error.
                t.patterns[p].channels[ch][row] = Cell{
                    false, 1, 0, 0, static_cast<std::uint8_t>(ch), static_cast<std::uint8_t>(p)};
            }
        }
    }
    WriteResult r = write_module(t, "huge.tune");
    ASSERT_EQ(r.errors.size(), 1u);
    EXPECT_NE(r.errors[0].message.find("64 KiB"), std::string::npos);
    // The bytes are still filled in when the size is refused, so a caller must look at the errors
    // before using them.
    EXPECT_GT(r.bytes.size(), static_cast<std::size_t>(MAX_MODULE_SIZE));
    t.patterns.resize(30);
    WriteResult fits = write_module(t, "huge.tune");
    EXPECT_TRUE(fits.errors.empty());
    EXPECT_LE(fits.bytes.size(), static_cast<std::size_t>(MAX_MODULE_SIZE));
}

} // namespace
} // namespace md::notation
