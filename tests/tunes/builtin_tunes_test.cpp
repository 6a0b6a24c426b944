// The built-in tunes as the build compiled them from assets/tunes/: each present source is in
// the program, passes the player's check, comes back byte for byte through the decompiler,
// carries the tempo mark of its tick rate, plays 90 seconds or more before repeating with a
// once-only intro, and has instruments of its own.
#include "music/module_check.h"
#include "music/module_info.h"
#include "notation/compile.h"
#include "notation/module_read.h"
#include "notation/notation_write.h"
#include "notation/tempo_mark.h"
#include "play_order.h"
#include "res/tunes.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>

namespace tunec {
namespace {

namespace fs = std::filesystem;

// The source of tune n (1..9), if there is one.
std::optional<fs::path> source_of(int n) {
    const char* root = std::getenv("MUSICDISK_SOURCE_DIR");
    // Without the variable every tune looks as if it had no source, so the fixture skips its
    // tests.
    if (!root) return std::nullopt;
    std::string prefix = "0" + std::to_string(n) + "-";
    for (const auto& entry : fs::directory_iterator(fs::path(root) / "assets" / "tunes")) {
        std::string name = entry.path().filename().string();
        // The name must start with the two-digit number and a dash and end in .tune, so other
        // files in the folder are passed over.
        if (name.rfind(prefix, 0) == 0 && entry.path().extension() == ".tune") return entry.path();
    }
    return std::nullopt;
}

std::string read_text(const fs::path& path) {
    // Binary mode keeps line endings as they are in the file.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

double ticks_per_second(int tune_index) {
    const auto& pair = md::res::TICK_RATE_PAIRS[tune_index];
    // The pair holds two alternating intervals in 1/70 second, so a tick lasts (a + b) / 140
    // seconds on average. A pair of 3 and 4 gives 140 / 7 = 20 ticks per second.
    return 140.0 / (pair[0] + pair[1]);
}

std::vector<std::uint8_t> embedded(int tune_index) {
    auto span = md::res::TUNE_MODULES[tune_index];
    return {span.begin(), span.end()};
}

TEST(BuiltInTunes, EverySourceIsLinkedInAndNothingElse) {
    // Has to stop the test here: with the variable unset no source would be found, and the
    // comparisons below would mean nothing.
    ASSERT_NE(std::getenv("MUSICDISK_SOURCE_DIR"), nullptr);
    int present = 0;
    for (int i = 0; i < md::res::TUNE_COUNT; ++i) {
        bool has_source = source_of(i + 1).has_value();
        // Fails both ways, for a source that was not built in and for a module whose source is
        // gone. The index counts from 0, the file numbers from 1.
        EXPECT_EQ(has_source, !md::res::TUNE_MODULES[i].empty()) << "tune " << i + 1;
        present += has_source;
    }
    EXPECT_GE(present, 1);
}

class BuiltInTune : public ::testing::TestWithParam<int> {
  protected:
    // Loads the embedded module and decodes it into tune_ for the test bodies. A skip or a failed
    // assertion here keeps the body from running, so the bodies may dereference source_ and use
    // tune_ without checking again.
    void SetUp() override {
        index_ = GetParam() - 1;
        source_ = source_of(GetParam());
        if (!source_) GTEST_SKIP() << "no source for tune " << GetParam() << " yet";
        bytes_ = embedded(index_);
        ReadResult r = read_module(bytes_, "tune " + std::to_string(GetParam()));
        // The message is evaluated only on failure, when there is at least one error to index.
        ASSERT_TRUE(r.errors.empty()) << format_diagnostic(r.errors[0]);
        tune_ = r.tune;
    }
    int index_ = 0;
    std::optional<fs::path> source_;
    std::vector<std::uint8_t> bytes_;
    Tune tune_;
};

TEST_P(BuiltInTune, IsTheCompiledSourceAndPassesThePlayersCheck) {
    md::music::ModuleCheck check = md::music::validate_module(bytes_);
    EXPECT_TRUE(check.ok) << check.message;
    CompileResult c = compile_notation(read_text(*source_), source_->string());
    ASSERT_TRUE(c.errors.empty()) << format_diagnostic(c.errors[0]);
    EXPECT_TRUE(c.warnings.empty()) << format_diagnostic(c.warnings[0], "warning");
    // Compiling the source again must give exactly the embedded bytes, so a module left over from
    // an older source fails.
    EXPECT_EQ(c.module, bytes_);
}

TEST_P(BuiltInTune, ComesBackByteForByteThroughTheDecompiler) {
    // Starts from the tune decoded out of the module, not from the source file, so it shows that
    // reading and writing notation lose nothing that the module stores.
    CompileResult again = compile_notation(write_notation(tune_), "decompiled");
    ASSERT_TRUE(again.errors.empty()) << format_diagnostic(again.errors[0]);
    EXPECT_EQ(again.module, bytes_);
}

TEST_P(BuiltInTune, CarriesTheTempoMarkOfItsTickRate) {
    // The rate is rounded to a whole mark: a pair of 5 and 6 gives 12.7 ticks per second and so
    // expects 13.
    int mark = static_cast<int>(std::lround(ticks_per_second(index_)));
    Diagnostics errors = check_tempo_marks(tune_, mark, "tune");
    EXPECT_TRUE(errors.empty()) << format_diagnostic(errors[0]);
}

TEST_P(BuiltInTune, PlaysNinetySecondsBeforeRepeatingAndTheIntroOnce) {
    const auto& pair = md::res::TICK_RATE_PAIRS[index_];
    double player_seconds = md::music::module_facts(*md::music::validate_module(bytes_).module,
                                                    md::music::TickRatePair{pair[0], pair[1]})
                                .duration_seconds;
    EXPECT_GE(player_seconds, 90.0);
    // The preview's play-through counts ticks at their average rate; the player's frames come in
    // alternating intervals, so the two agree to within the longer interval.
    PlayThrough play = play_through(tune_);
    // Must hold before loop_row is used as an index below.
    ASSERT_TRUE(play.loops);
    double seconds = (play.total_ticks + DEFAULT_SPEED) / ticks_per_second(index_);
    // For a pair of 3 and 4 the allowed difference is 4 / 70, about 0.057 seconds; the tiny
    // addition absorbs floating-point rounding.
    const double longer_interval = std::max(pair[0], pair[1]) / 70.0;
    EXPECT_NEAR(seconds, player_seconds, longer_interval + 1e-9);
    // Order index 0 would mean that the repeat goes back into the first pattern played.
    EXPECT_GT(play.rows[play.loop_row].order_index, 0) << "the song repeats from its intro";
    EXPECT_GE(tune_.patterns.size(), 6u);
}

// Line n (1..9) of the menu's title list, assets/texts/titles.txt ('#' lines are comments).
std::string menu_title(int n) {
    // The variable is known to be set here, since SetUp skips the test when source_of() finds no
    // file.
    std::ifstream in(fs::path(std::getenv("MUSICDISK_SOURCE_DIR")) / "assets" / "texts" /
                     "titles.txt");
    std::string line;
    int seen = 0;
    while (std::getline(in, line)) {
        // Skipped lines don't raise the count, so comments and blank lines can be added without
        // shifting the titles.
        if (line.empty() || line[0] == '#') continue;
        if (++seen == n) return line;
    }
    return "";
}

TEST_P(BuiltInTune, HasTheMenusTitleAndInstrumentsOfItsOwn) {
    EXPECT_FALSE(tune_.title.empty());
    EXPECT_EQ(tune_.title, menu_title(GetParam()));
    // As sets, the instruments compare without regard to their slot or to duplicates, and
    // undefined slots are left out so that they don't count as shared.
    std::set<Registers> mine;
    for (const Instrument& ins : tune_.instruments) {
        if (ins.defined) mine.insert(ins.registers);
    }
    for (int other = 0; other < md::res::TUNE_COUNT; ++other) {
        // Tunes without an embedded module have nothing to compare.
        if (other == index_ || md::res::TUNE_MODULES[other].empty()) continue;
        ReadResult r = read_module(embedded(other), "other");
        ASSERT_TRUE(r.errors.empty());
        std::set<Registers> theirs;
        for (const Instrument& ins : r.tune.instruments) {
            if (ins.defined) theirs.insert(ins.registers);
        }
        // Single instruments may be shared between tunes; only two identical sets fail.
        EXPECT_NE(mine, theirs) << "tunes " << index_ + 1 << " and " << other + 1
                                << " share their whole instrument set";
    }
}

// Range leaves out its end, so the parameters are 1..9. The lambda makes the names end in Tune1 to
// Tune9 in place of a bare index.
INSTANTIATE_TEST_SUITE_P(Tunes, BuiltInTune, ::testing::Range(1, 10),
                         [](const auto& info) { return "Tune" + std::to_string(info.param); });

} // namespace
} // namespace tunec
