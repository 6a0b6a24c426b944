// The module validator: a sound module passes; each broken rule is refused at the right offset
// with a message naming the order, pattern or track; no cut or random input crashes it.
#include "music/module_check.h"

#include "support/module_builder.h"

#include <gtest/gtest.h>

#include <random>

namespace md::music {
namespace {

using test::Bytes;
using test::ModuleBuilder;
using test::note_event;
using test::run;

// Two orders over two patterns; shared and non-consecutive track numbers; one track ending with
// a run past row 63.
ModuleBuilder sound_module() {
    ModuleBuilder b;
    b.orders({0, 1})
        .pattern({7, 0, 0, 0, 0, 0, 0, 0, 0})
        .pattern({7, 300, 0, 0, 0, 0, 0, 0, 575})
        .track(300, {note_event(1, 4, 1), run(70)})
        .track(0, {run(64)})
        .track_padded(7, {note_event(10, 3, 2, 0, 37), run(2), note_event(0, 0, 0)})
        .track(575, {run(63), note_event(5, 5, 5)});
    return b;
}

TEST(ValidateModule, AcceptsASoundModule) {
    const ModuleCheck c = validate_module(sound_module().build());
    EXPECT_TRUE(c.ok) << c.message;
}

TEST(ValidateModule, AcceptsUnplayedGarbageAndTrailingBytes) {
    // Order entries past song_length and patterns no order plays are never read.
    ModuleBuilder b = sound_module();
    b.orders({0, 1, 200, 255}).song_length(2).pattern_all(9999).tail({0, 0, 0, 0xFF});
    const ModuleCheck c = validate_module(b.build());
    EXPECT_TRUE(c.ok) << c.message;
}

TEST(ValidateModule, RefusesEachBrokenRuleAtItsOffset) {
    struct Case {
        const char* what;
        Bytes bytes;
        std::size_t offset; // from the start, or back from the end when from_end
        const char* message_part;
        bool from_end = false;
    };
    const Case cases[] = {
        {"empty", {}, 0, "shorter than its fixed header"},
        {"header cut", Bytes(1071, 0), 1071, "1071 bytes"},
        {"one byte", Bytes(1, 0), 1, "the module is 1 byte,"},
        {"song length 0", ModuleBuilder(sound_module()).song_length(0).build(), 932,
         "song length is 0"},
        {"song length 129", ModuleBuilder(sound_module()).song_length(129).build(), 932,
         "song length is 129"},
        {"last pattern 255", ModuleBuilder(sound_module()).last_pattern(255).build(), 933,
         "last pattern is 255"},
        {"order beyond last pattern", ModuleBuilder(sound_module()).orders({0, 2}).build(), 935,
         "order 1 plays pattern 2, beyond the last pattern 1"},
        {"pattern table past the end", ModuleBuilder(sound_module()).last_pattern(200).build(), 0,
         "201 patterns", true},
        {"track count 0",
         ModuleBuilder().orders({0}).pattern_all(0).track(0, {run(64)}).track_count(0).build(),
         1072 + 18, "track count is 0"},
        {"fewer tracks than counted", ModuleBuilder(sound_module()).track_count(5).build(), 0,
         "stored track 4 of 5 is missing", true},
        {"track number 576",
         ModuleBuilder().orders({0}).pattern_all(0).track(576, {run(64)}).build(), 1072 + 18 + 2,
         "track number 576"},
        {"duplicate track number", ModuleBuilder(sound_module()).track(300, {run(64)}).build(), 3,
         "track number 300, already used by stored track 0", true},
        {"run byte 0x80",
         ModuleBuilder().orders({0}).pattern_all(0).track(0, {run(10), run(0), run(54)}).build(),
         1072 + 18 + 2 + 2 + 1, "run byte 0x80 at row 10"},
        {"track short of 64 rows",
         ModuleBuilder().orders({0}).pattern_all(0).track(0, {run(63)}).build(),
         1072 + 18 + 2 + 2 + 1, "ends at row 63"},
        {"note event cut off",
         ModuleBuilder().orders({0}).pattern_all(0).track(0, {run(63), Bytes{0x10, 0x00}}).build(),
         1072 + 18 + 2 + 2 + 1, "note event at row 63 is cut off"},
        {"played track not stored",
         ModuleBuilder(sound_module())
             .pattern({7, 300, 0, 0, 0, 0, 1, 0, 575})
             .orders({0, 2})
             .build(),
         1072 + 2 * 18 + 12, "order 1 plays pattern 2, whose channel 6 names track 1"},
        {"played track number beyond the table",
         ModuleBuilder(sound_module())
             .pattern({7, 300, 0, 0, 0, 0, 0, 0, 40000})
             .orders({2})
             .build(),
         1072 + 2 * 18 + 16, "names track 40000, which is not stored"},
    };
    for (const Case& c : cases) {
        const ModuleCheck got = validate_module(c.bytes);
        EXPECT_FALSE(got.ok) << c.what;
        EXPECT_EQ(got.offset, c.from_end ? c.bytes.size() - c.offset : c.offset) << c.what;
        EXPECT_NE(got.message.find(c.message_part), std::string::npos)
            << c.what << ": " << got.message;
    }
}

TEST(ValidateModule, RefusesEveryCutOfASoundModule) {
    // Every prefix lacks part of a track (the last track ends exactly at the end of the data).
    const Bytes full = sound_module().build();
    for (std::size_t n = 0; n < full.size(); ++n) {
        const Bytes cut(full.begin(), full.begin() + static_cast<long>(n));
        const ModuleCheck c = validate_module(cut);
        EXPECT_FALSE(c.ok) << "cut at " << n;
        EXPECT_LE(c.offset, n) << "cut at " << n;
        EXPECT_FALSE(c.message.empty()) << "cut at " << n;
    }
}

TEST(ValidateModule, DamagedAndRandomBytesGetAnAnswer) {
    // A sound module with a few random bytes changed and perhaps cut, and wholly random data:
    // every refusal carries a message and an offset inside the data (sanitizer builds also catch
    // any stray read). Both answers occur, so the damage reaches the checked fields.
    std::mt19937 rng(1234);
    const Bytes base = sound_module().build();
    int refused = 0;
    for (int i = 0; i < 2000; ++i) {
        Bytes bytes = base;
        if (i % 3 == 1) bytes.resize(rng() % bytes.size());
        if (i % 3 == 2) {
            bytes.resize(rng() % 4000);
            for (std::uint8_t& b : bytes) b = static_cast<std::uint8_t>(rng());
        }
        const int flips = 1 + static_cast<int>(rng() % 8);
        for (int f = 0; f < flips && !bytes.empty(); ++f)
            bytes[rng() % bytes.size()] = static_cast<std::uint8_t>(rng());
        const ModuleCheck c = validate_module(bytes);
        if (!c.ok) {
            ++refused;
            EXPECT_FALSE(c.message.empty());
            EXPECT_LE(c.offset, bytes.size());
        }
    }
    EXPECT_GT(refused, 0);
    EXPECT_LT(refused, 2000);
}

} // namespace
} // namespace md::music
