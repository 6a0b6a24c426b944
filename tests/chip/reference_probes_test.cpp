// Renders each of the 42 reference probes with the chip core and compares it with the reference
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
    double snr_db;   // EXACT: every sample must match
    double spectral; // spectral correlation floor
};

// The floors: raise a figure whenever a change improves it, never lower one.
constexpr ProbeFloor PROBE_FLOORS[] = {
    {"additive_con1", EXACT, 1.0},    {"attack_ar01", EXACT, 1.0},
    {"attack_ar04", EXACT, 1.0},      {"attack_ar08", EXACT, 1.0},
    {"attack_ar12", EXACT, 1.0},      {"attack_ar15", EXACT, 1.0},
    {"decay_sl_steps", EXACT, 1.0},   {"egt_percussive", EXACT, 1.0},
    {"egt_sustained", EXACT, 1.0},    {"fb1_alone", EXACT, 1.0},
    {"fb2_alone", EXACT, 1.0},        {"fb3_alone", EXACT, 1.0},
    {"fb4_alone", EXACT, 1.0},        {"fb5_alone", EXACT, 1.0},
    {"fb6_alone", EXACT, 1.0},        {"fb7_alone", EXACT, 1.0},
    {"fm_fb4", EXACT, 1.0},           {"fm_fb7", EXACT, 1.0},
    {"fm_mod_levels", EXACT, 1.0},    {"fm_mod_mults", EXACT, 1.0},
    {"fnum_slide", EXACT, 1.0},       {"ksl_high_block", EXACT, 1.0},
    {"ksl_low_block", EXACT, 1.0},    {"ksr_nts0", EXACT, 1.0},
    {"ksr_nts1", EXACT, 1.0},         {"mult_steps", EXACT, 1.0},
    {"nine_channels", 65.9, 0.99999}, {"release_rr04", EXACT, 1.0},
    {"release_rr09", EXACT, 1.0},     {"retrigger", EXACT, 1.0},
    {"silence", EXACT, 1.0},          {"sine_440", EXACT, 1.0},
    {"sine_pitches", EXACT, 1.0},     {"tl_steps", EXACT, 1.0},
    {"trem_1db", EXACT, 1.0},         {"trem_4p8db", EXACT, 1.0},
    {"vib_14cent", EXACT, 1.0},       {"vib_7cent", EXACT, 1.0},
    {"ws1_halfsine", EXACT, 1.0},     {"ws2_abssine", EXACT, 1.0},
    {"ws3_pulsesine", EXACT, 1.0},    {"wse_off_write", EXACT, 1.0},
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
    std::vector<ProbeWrite> writes = read_probe_log(base + ".log");
    std::vector<std::int16_t> reference = read_wav_samples(base + ".wav");
    ASSERT_FALSE(writes.empty());
    ASSERT_EQ(reference.size(), PROBE_SAMPLES);

    Opl2 chip = reference_chip();
    std::vector<std::int16_t> ours = render_writes(chip, writes, PROBE_SAMPLES);

    Agreement a = compare(reference, ours);
    std::printf("| %s | %s | %d | %.5f | %.6f |\n", probe.name,
                std::isinf(a.snr_db) ? "exact" : std::to_string(a.snr_db).c_str(), a.lag, a.gain,
                a.spectral_correlation);
    if (probe.snr_db == EXACT) {
        std::size_t first = 0;
        while (first < ours.size() && ours[first] == reference[first]) ++first;
        ASSERT_EQ(first, ours.size())
            << probe.name << " first differs at sample " << first << ": ours " << ours[first]
            << ", reference " << reference[first];
    }
    EXPECT_GE(a.snr_db, probe.snr_db) << probe.name;
    EXPECT_GE(a.spectral_correlation, probe.spectral) << probe.name;
    EXPECT_EQ(a.lag, 0) << probe.name << ": our output is not aligned with the chip's";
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
