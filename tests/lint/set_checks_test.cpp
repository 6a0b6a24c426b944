// The set-wide checks on made-up reports: more than three tunes with one patch, three at one
// tempo and a loudness spread over 2 LU are warned about; a varied set passes.
#include "lint/set_checks.h"

#include <gtest/gtest.h>

namespace md::lint {
namespace {

using Registers = std::array<std::uint8_t, 11>;
constexpr Registers KICK = {0x01, 0x10, 0xF6, 0xF8, 0x00, 0x01, 0x00, 0xF4, 0xF6, 0x00, 0x00};
constexpr Registers TOM = {0x02, 0x20, 0xF3, 0x88, 0x01, 0x01, 0x00, 0xC4, 0x86, 0x00, 0x06};

// Sets just the title, kick, tempo and integrated loudness, so a finding in these tests has to
// come from those or from values that are the same in every tune.
TuneReport tune(const std::string& title, const Registers& kick, double bpm, double lufs) {
    TuneReport r;
    r.title = title;
    r.facts.kick = {"KICK", kick};
    r.facts.bpm = bpm;
    r.facts.integrated_lufs = lufs;
    return r;
}

bool warns(const SetReport& report, const std::string& check) {
    // The check name must match exactly, and one finding is enough; severity and detail are not
    // looked at.
    return std::any_of(report.findings.begin(), report.findings.end(),
                       [&](const Finding& f) { return f.check == check; });
}

TEST(SetChecks, PatchDistanceGrowsWithTheFieldsThatDiffer) {
    EXPECT_EQ(patch_distance(KICK, KICK), 0);
    Registers brighter = KICK;
    brighter[1] = 0x14; // the modulator four steps louder
    EXPECT_GT(patch_distance(KICK, brighter), 0);
    EXPECT_LT(patch_distance(KICK, brighter), 6);
    // The same bound from the other side: one edited byte stays under 6, while a different drum
    // reaches it.
    EXPECT_GE(patch_distance(KICK, TOM), 6);
}

TEST(SetChecks, WarnsAboutOneKitOneTempoAndLevelsApart) {
    // All four share KICK; A, B and C lie within 2 BPM while D at 90 stands apart; loudness runs
    // from -21.5 to -18.5, a spread of 3.
    const std::vector<TuneReport> alike = {tune("A", KICK, 120, -19), tune("B", KICK, 121, -19.5),
                                           tune("C", KICK, 119, -21.5), tune("D", KICK, 90, -18.5)};
    const SetReport report = check_set(alike);
    EXPECT_TRUE(warns(report, "patch similarity"));
    EXPECT_TRUE(warns(report, "tempo spread"));
    EXPECT_TRUE(warns(report, "loudness spread"));
    // Reading index 0 also fixes the order: the patch finding has to come first.
    EXPECT_NE(report.findings[0].detail.find("4 tunes share essentially one kick patch"),
              std::string::npos)
        << report.findings[0].detail;
}

TEST(SetChecks, AVariedSetPasses) {
    // Each figure stays just inside its limit: three tunes on KICK, two near 120 BPM, and a
    // loudness spread of 1.
    const std::vector<TuneReport> varied = {tune("A", KICK, 120, -19), tune("B", TOM, 100, -19.5),
                                            tune("C", KICK, 119, -18.5), tune("D", KICK, 90, -19)};
    const SetReport report = check_set(varied);
    EXPECT_TRUE(report.findings.empty()) << format_set_report(report, varied.size());
}

} // namespace
} // namespace md::lint
