// Renders each of the reference probes with the chip core and compares it with the reference
// recording: SNR after aligning lag and gain, and spectral correlation. Each probe has a floor,
// the figure it reached when last improved; falling below it fails.
#include "probe_reference.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <ostream>
#include <string>

namespace md::test {
namespace {

constexpr double EXACT = std::numeric_limits<double>::infinity();

struct ProbeFloor {
    const char* name;
    double snr_db;    // EXACT: every sample must match
    double identical; // share of identical samples, 0..1
    double spectral;  // spectral correlation floor
};

// The floors: raise a figure whenever a change improves it, never lower one.
constexpr ProbeFloor PROBE_FLOORS[] = {
    {"additive_con1", EXACT, 1, 1},
    {"attack_ar01", EXACT, 1, 1},
    {"attack_ar04", EXACT, 1, 1},
    {"attack_ar08", EXACT, 1, 1},
    {"attack_ar12", EXACT, 1, 1},
    {"attack_ar15", EXACT, 1, 1},
    {"decay_sl_steps", EXACT, 1, 1},
    {"egt_percussive", EXACT, 1, 1},
    {"egt_sustained", EXACT, 1, 1},
    {"fb1_alone", EXACT, 1, 1},
    {"fb2_alone", EXACT, 1, 1},
    {"fb3_alone", EXACT, 1, 1},
    {"fb4_alone", EXACT, 1, 1},
    {"fb5_alone", EXACT, 1, 1},
    {"fb6_alone", EXACT, 1, 1},
    {"fb7_alone", EXACT, 1, 1},
    {"fm_fb4", EXACT, 1, 1},
    {"fm_fb7", EXACT, 1, 1},
    {"fm_mod_levels", EXACT, 1, 1},
    {"fm_mod_mults", EXACT, 1, 1},
    {"fnum_slide", EXACT, 1, 1},
    {"ksl_high_block", EXACT, 1, 1},
    {"ksl_low_block", EXACT, 1, 1},
    {"ksr_nts0", EXACT, 1, 1},
    {"ksr_nts1", EXACT, 1, 1},
    {"mult_steps", EXACT, 1, 1},
    {"nine_channels", EXACT, 1, 1},
    {"release_rr04", EXACT, 1, 1},
    {"release_rr09", EXACT, 1, 1},
    {"retrigger", EXACT, 1, 1},
    {"silence", EXACT, 1, 1},
    {"sine_440", EXACT, 1, 1},
    {"sine_pitches", EXACT, 1, 1},
    {"tl_steps", EXACT, 1, 1},
    {"trem_1db", EXACT, 1, 1},
    {"trem_4p8db", EXACT, 1, 1},
    {"vib_14cent", EXACT, 1, 1},
    {"vib_7cent", EXACT, 1, 1},
    {"ws1_halfsine", EXACT, 1, 1},
    {"ws2_abssine", EXACT, 1, 1},
    {"ws3_pulsesine", EXACT, 1, 1},
    {"wse_off_write", EXACT, 1, 1},
    {"all_registers_walk", 68.1, 0.9714, 0.99999},
    {"chan_0_additive", EXACT, 1, 1},
    {"chan_0_fm_fast", EXACT, 1, 1},
    {"chan_1_additive", EXACT, 1, 1},
    {"chan_1_fm_fast", EXACT, 1, 1},
    {"chan_2_additive", EXACT, 1, 1},
    {"chan_2_fm_fast", EXACT, 1, 1},
    {"chan_3_additive", EXACT, 1, 1},
    {"chan_3_fm_fast", EXACT, 1, 1},
    {"chan_4_additive", EXACT, 1, 1},
    {"chan_4_fm_fast", EXACT, 1, 1},
    {"chan_5_additive", EXACT, 1, 1},
    {"chan_5_fm_fast", EXACT, 1, 1},
    {"chan_6_additive", EXACT, 1, 1},
    {"chan_6_fm_fast", EXACT, 1, 1},
    {"chan_7_additive", EXACT, 1, 1},
    {"chan_7_fm_fast", EXACT, 1, 1},
    {"chan_8_additive", EXACT, 1, 1},
    {"chan_8_fm_fast", EXACT, 1, 1},
    {"slot_write_order", EXACT, 1, 1},
    {"tune_excerpt_1", EXACT, 1, 1},
    {"tune_excerpt_2", EXACT, 1, 1},
    {"tune_excerpt_3", EXACT, 1, 1},
    {"tune_excerpt_4", EXACT, 1, 1},
    {"tune_excerpt_5", EXACT, 1, 1},
    {"tune_excerpt_6", EXACT, 1, 1},
    {"tune_excerpt_7", EXACT, 1, 1},
    {"tune_excerpt_8", EXACT, 1, 1},
    {"tune_excerpt_9", EXACT, 1, 1},
};

void PrintTo(const ProbeFloor& probe, std::ostream* os) {
    *os << probe.name;
}

class ReferenceProbe : public ::testing::TestWithParam<ProbeFloor> {};

// The recordings live outside the repository. Without them the comparison cannot run: in CI
// (CI set) that is a failure, elsewhere the tests say so and skip.
#define REQUIRE_REFERENCE_FOLDER(folder)                                                           \
    do {                                                                                           \
        if ((folder).empty()) {                                                                    \
            if (std::getenv("CI")) FAIL() << "chip reference probes not found";                    \
            GTEST_SKIP() << "chip reference probes not found; set MUSICDISK_CHIP_REFERENCE";       \
        }                                                                                          \
    } while (false)

TEST_P(ReferenceProbe, MatchesTheReferenceAtLeastAsWellAsBefore) {
    const ProbeFloor& probe = GetParam();
    std::string folder = reference_folder();
    REQUIRE_REFERENCE_FOLDER(folder);
    std::string base = folder + "/" + probe.name;
    std::vector<std::int16_t> ours = replay_probe_log(base + ".log");
    std::vector<std::int16_t> reference = read_wav_samples(base + ".wav");
    ASSERT_FALSE(reference.empty());
    ASSERT_EQ(ours.size(), reference.size());

    Agreement a = compare(reference, ours);
    std::printf("| %s | %s | %.4f%% | %d | %.5f | %.6f |\n", probe.name,
                std::isinf(a.snr_db) ? "exact" : std::to_string(a.snr_db).c_str(),
                100.0 * a.identical, a.lag, a.gain, a.spectral_correlation);
    if (probe.snr_db == EXACT) {
        std::size_t first = 0;
        while (first < ours.size() && ours[first] == reference[first]) ++first;
        ASSERT_EQ(first, ours.size())
            << probe.name << " first differs at sample " << first << ": ours " << ours[first]
            << ", reference " << reference[first];
    }
    EXPECT_GE(a.snr_db, probe.snr_db) << probe.name;
    EXPECT_GE(a.identical, probe.identical) << probe.name;
    EXPECT_GE(a.spectral_correlation, probe.spectral) << probe.name;
    // Only a close match says where our output sits; a poor one may fit best a sample off.
    if (a.snr_db >= 40) {
        EXPECT_EQ(a.lag, 0) << probe.name << ": our output is not aligned with the chip's";
    }
}

INSTANTIATE_TEST_SUITE_P(Probes, ReferenceProbe, ::testing::ValuesIn(PROBE_FLOORS),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ReferenceProbeTable, CoversEveryProbeInTheFolder) {
    std::string folder = reference_folder();
    REQUIRE_REFERENCE_FOLDER(folder);
    std::size_t logs = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().extension() == ".log") ++logs;
    EXPECT_EQ(logs, std::size(PROBE_FLOORS));
}

} // namespace
} // namespace md::test
