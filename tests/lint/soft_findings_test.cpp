// The soft findings on fixture tunes: each shows one figure beyond its aim beside a tune that
// keeps it, and the warning says where and by how much. Soft findings never make a tune fail.
#include "lint_fixture.h"

namespace md::lint::test {
namespace {

bool has_check(const md::lint::TuneReport& report, const std::string& check) {
    return !of_check(report, check).empty();
}

struct Case {
    const char* name;
    std::vector<Rows> patterns;
    std::string order;
    const char* check;
    bool expected;
};

class Soft : public ::testing::TestWithParam<Case> {};

TEST_P(Soft, WarnsOnlyBeyondTheAim) {
    const Case& c = GetParam();
    const md::lint::TuneReport report = lint_fixture(c.patterns, c.order);
    EXPECT_EQ(has_check(report, c.check), c.expected) << listed(report);
    for (const md::lint::Finding& f : of_check(report, c.check))
        EXPECT_EQ(f.severity, md::lint::Severity::soft);
}

// Channel 1 holds `note` against the lead's C-5 for `rows` rows, then falls silent.
Rows against_c5(const std::string& note, int rows) {
    return {{0, {"C-5 01 ....", note + " 01 ...."}},
            {rows, {"... .. ....", "--- .. 4000"}},
            {32, {"--- .. 4000"}}};
}

// The lead sounds every other eight rows, or (breathless) all through.
Rows lead_phrases(bool breathless) {
    Rows rows;
    for (int r = 0; r < 64; r += 16) {
        rows.push_back({r, {"C-5 01 ...."}});
        if (!breathless) rows.push_back({r + 8, {"--- .. 4000"}});
    }
    return rows;
}

// A pattern with the lead on `note` all through (patterns differ by their note).
Rows lead_on(const std::string& note) {
    return {{0, {note + " 01 ...."}}};
}

// Lead and bass together, the lead at channel volume `lead_volume`.
Rows lead_and_bass(int lead_volume) {
    return {{0,
             {"C-5 01 40" + std::to_string(lead_volume), "... .. ....", "... .. ....",
              "... .. ....", "... .. ....", "C-3 04 ...."}}};
}

// Order 0 1 2 looping to entry 1: pattern 2 (before the join) at `volume`, pattern 1 (after it)
// at full volume.
std::vector<Rows> loop_at_volume(int volume) {
    return {lead_on("C-5"),
            lead_on("E-5"),
            {{0, {"G-5 01 40" + std::to_string(volume)}},
             {63, {"... .. ....", "... .. ....", "... .. 5001"}}}};
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Soft,
    ::testing::Values(Case{"SemitoneHeld", {against_c5("B-4", 8)}, "0", "sustained clash", true},
                      Case{"MinorNinthHeld", {against_c5("B-3", 8)}, "0", "sustained clash", true},
                      Case{
                          "SemitonePassing", {against_c5("B-4", 2)}, "0", "sustained clash", false},
                      Case{"MajorThirdHeld", {against_c5("G#4", 8)}, "0", "sustained clash", false},
                      Case{"LeadNeverRests", {lead_phrases(true)}, "0", "lead rests", true},
                      Case{"LeadBreathes", {lead_phrases(false)}, "0", "lead rests", false},
                      Case{"BassOverASoftLead", {lead_and_bass(16)}, "0", "mix balance", true},
                      Case{"BassUnderAFullLead", {lead_and_bass(63)}, "0", "mix balance", false},
                      Case{"SecondPassCopiesTheFirst",
                           {lead_on("C-5"), lead_on("D-5"), lead_on("E-5")},
                           "0 1 2 0 1 2",
                           "repetition",
                           true},
                      Case{"SecondPassVaries",
                           {lead_on("C-5"), lead_on("D-5"), lead_on("E-5"), lead_on("F-5")},
                           "0 1 2 0 3 2",
                           "repetition",
                           false},
                      Case{"LevelDropsAtTheLoop", loop_at_volume(10), "0 1 2", "loop join", true},
                      Case{"LevelHoldsAtTheLoop", loop_at_volume(63), "0 1 2", "loop join", false}),
    [](const auto& info) { return std::string(info.param.name); });

// Lead and harmony in phrases of twelve rows and a rest of four, over a bass; one half of each
// pattern at full volume, the other at volume 45, so that the level moves (and joins at the loop).
Rows section(const std::string& bass, const std::string& lead, const std::string& harmony,
             bool loud_first) {
    Rows rows;
    for (int r = 0; r < 64; r += 16) {
        const std::string volume = (r < 32) == loud_first ? "4063" : "4045";
        rows.push_back({r,
                        {lead + " 01 " + volume, "... .. ....", harmony + " 01 " + volume,
                         "... .. ....", "... .. ....", bass + " 04 ...."}});
        rows.push_back({r + 12, {"--- .. 4000", "... .. ....", "--- .. 4000"}});
    }
    return rows;
}

TEST(SoftFindings, ABalancedTuneHasNoFindingAtAll) {
    const md::lint::TuneReport report = lint_fixture(
        {section("C-3", "E-5", "C-5", false), section("F-2", "A-5", "F-5", true)}, "0 1");
    EXPECT_TRUE(report.findings.empty()) << listed(report);
}

TEST(SoftFindings, ClashNamesBothVoicesAndWhere) {
    const md::lint::TuneReport report = lint_fixture({against_c5("B-4", 8)});
    const md::lint::Findings found = of_check(report, "sustained clash");
    ASSERT_EQ(found.size(), 1u) << listed(report);
    EXPECT_EQ(found[0].pattern, 0);
    EXPECT_EQ(found[0].row, 0);
    EXPECT_EQ(found[0].channel, 0);
    EXPECT_NE(found[0].detail.find("C-5 against B-4 on channel 1"), std::string::npos)
        << found[0].detail;
    EXPECT_FALSE(md::lint::has_hard_findings(report)) << listed(report);
}

} // namespace
} // namespace md::lint::test
