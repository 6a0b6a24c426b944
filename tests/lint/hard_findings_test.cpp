// The four hard findings on fixture tunes that each show one of them, beside the corrected tune
// that shows none, and a tune written with care that the lint passes as it stands.
#include "lint_fixture.h"

namespace md::lint::test {
namespace {

constexpr double ROW_SECONDS = 6.0 / 35.0;
// Row 0 plays on the sixth tick (the speed counts down from 6), which comes on frame 12.
constexpr double FIRST_TICK_SECONDS = 11.0 / 70.0;

Rows with_rows(Rows rows, int from, int to, const std::string& cell) {
    for (int r = from; r <= to; ++r) rows.push_back({r, {cell}});
    std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.row < b.row; });
    return rows;
}

TEST(HardFindings, CarefulTuneHasNone) {
    // A glide that arrives within its row, one repeated until it arrives, an arpeggio written on
    // every row, notes silenced before the loop.
    Rows lead = {{0, {"C-4 01 ...."}},
                 {8, {"E-4 .. 8020"}},
                 {16, {"G-4 .. 8004"}},
                 {32, {"C-4 01 ...."}},
                 {60, {"--- .. 4000"}}};
    lead = with_rows(lead, 17, 20, "... .. 8000");
    Rows chords = {{0, {"... .. ....", "C-4 02 0047"}}};
    for (int r = 1; r < 16; ++r) chords.push_back({r, {"... .. ....", "... .. 0047"}});
    chords.push_back({16, {"... .. ....", "--- .. 4000"}});
    for (Row& r : chords) {
        auto same =
            std::find_if(lead.begin(), lead.end(), [&](const Row& l) { return l.row == r.row; });
        if (same != lead.end()) r.cells[0] = same->cells[0];
    }
    for (const Row& l : lead)
        if (std::none_of(chords.begin(), chords.end(),
                         [&](const Row& r) { return r.row == l.row; }))
            chords.push_back(l);
    std::sort(chords.begin(), chords.end(),
              [](const Row& a, const Row& b) { return a.row < b.row; });
    const md::lint::TuneReport report = lint_fixture({chords});
    EXPECT_FALSE(md::lint::has_hard_findings(report)) << listed(report);
}

struct Case {
    const char* name;
    Rows rows;
    const char* check; // nullptr: no hard finding
    int row;           // where the finding is
};

class OneChannel : public ::testing::TestWithParam<Case> {};

TEST_P(OneChannel, FindsTheFaultWhereItIsAndNothingInTheFix) {
    const Case& c = GetParam();
    const md::lint::TuneReport report = lint_fixture({c.rows});
    if (c.check == nullptr) {
        EXPECT_FALSE(md::lint::has_hard_findings(report)) << listed(report);
        return;
    }
    ASSERT_TRUE(md::lint::has_hard_findings(report));
    const md::lint::Findings found = of_check(report, c.check);
    ASSERT_EQ(found.size(), 1u) << listed(report);
    EXPECT_EQ(found[0].severity, md::lint::Severity::hard);
    EXPECT_EQ(found[0].pattern, 0);
    EXPECT_EQ(found[0].row, c.row);
    EXPECT_EQ(found[0].channel, 0);
    EXPECT_NEAR(found[0].seconds, FIRST_TICK_SECONDS + c.row * ROW_SECONDS, 0.01);
    EXPECT_EQ(std::count_if(report.findings.begin(), report.findings.end(),
                            [](const md::lint::Finding& f) {
                                return f.severity == md::lint::Severity::hard;
                            }),
              1)
        << listed(report);
}

const Rows STOPPED_GLIDE = {{0, {"C-4 01 ...."}}, {8, {"E-4 .. 8004"}}, {32, {"--- .. 4000"}}};
const Rows STOPPED_BEND = {{0, {"C-4 01 ...."}}, {8, {"... .. 1005"}}, {32, {"--- .. 4000"}}};
const Rows LONE_ARPEGGIO = {{0, {"C-4 01 0047"}}, {16, {"--- .. 4000"}}};
const Rows ARPEGGIO_ENDED = {{0, {"C-4 01 0047"}}, {1, {"--- .. 4050"}}, {16, {"--- .. 4000"}}};
// A fall-off, then a note with no instrument: the chip keeps the pitch the fall left.
const Rows HUNG_FALL = {{0, {"C-4 01 ...."}},
                        {4, {"... .. 2003"}},
                        {5, {"D-4 .. ...."}},
                        {16, {"C-4 01 ...."}},
                        {24, {"--- .. 4000"}}};

// A fall-off ended by a volume change and held a row (0.17 s): too short for an unfinished
// slide, long enough to be heard off the scale.
const Rows BRIEF_HANG = {{0, {"C-4 01 ...."}},
                         {4, {"... .. 2003"}},
                         {5, {"--- .. 4060"}},
                         {6, {"C-4 01 ...."}},
                         {24, {"--- .. 4000"}}};

INSTANTIATE_TEST_SUITE_P(
    Cases, OneChannel,
    ::testing::Values(Case{"GlideWrittenOnce", STOPPED_GLIDE, "unfinished slide", 8},
                      Case{"GlideRepeatedUntilItArrives",
                           with_rows(STOPPED_GLIDE, 9, 11, "... .. 8000"), nullptr, 0},
                      Case{"BendOffTheScale", STOPPED_BEND, "unfinished slide", 8},
                      Case{"ArpeggioThenEmptyRows", LONE_ARPEGGIO, "frozen arpeggio", 0},
                      Case{"ArpeggioOnEveryRow", with_rows(LONE_ARPEGGIO, 1, 15, "... .. 0047"),
                           nullptr, 0},
                      Case{"ArpeggioEndedByAnEvent", ARPEGGIO_ENDED, "frozen arpeggio", 0},
                      Case{"NoteAfterAFallOff", HUNG_FALL, "off-grid pitch", 5},
                      Case{"FallOffHeldBriefly", BRIEF_HANG, "off-grid pitch", 5}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HardFindings, NoteCarriedIntoTheLoop) {
    // Order 0 1, looping back to entry 1: channel 1's last note still sounds at pattern 1 row 0
    // on the repeat, where the first pass had silence.
    const Rows intro = {{0, {"C-4 01 ...."}}};
    const Rows loop = {{0, {"C-4 01 ...."}},
                       {32, {"... .. ....", "G-4 01 ...."}},
                       {63, {"... .. ....", "... .. ....", "... .. 5001"}}};
    const md::lint::TuneReport report = lint_fixture({intro, loop}, "0 1");
    const md::lint::Findings found = of_check(report, "carried note at the loop");
    ASSERT_EQ(found.size(), 1u) << listed(report);
    EXPECT_EQ(found[0].pattern, 1);
    EXPECT_EQ(found[0].row, 0);
    EXPECT_EQ(found[0].channel, 1);
    EXPECT_NEAR(found[0].seconds, FIRST_TICK_SECONDS + 128 * ROW_SECONDS, 0.01);

    Rows silenced = loop;
    silenced.insert(silenced.begin() + 2, {56, {"... .. ....", "--- .. 4000"}});
    const md::lint::TuneReport fixed = lint_fixture({intro, silenced}, "0 1");
    EXPECT_TRUE(of_check(fixed, "carried note at the loop").empty()) << listed(fixed);

    // Silenced by the loop row itself: heard only until that row's writes reach the chip.
    Rows silenced_there = loop;
    silenced_there[0].cells.push_back("... .. 4000");
    const md::lint::TuneReport there = lint_fixture({intro, silenced_there}, "0 1");
    EXPECT_TRUE(of_check(there, "carried note at the loop").empty()) << listed(there);
}

} // namespace
} // namespace md::lint::test
