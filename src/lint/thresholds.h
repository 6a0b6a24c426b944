// Every limit the lint judges by, in one table, each with the reason for its value. The checks
// name these fields; no check keeps a number of its own.
#pragma once

namespace md::lint {

struct Thresholds {
    // A channel counts as heard when its solo render is within 24 dB of a full-level sine: below
    // that it sits under the mix of a few voices at ordinary levels and a listener loses it.
    double audible_db = -24;
    // Feedback 6 or 7 on a modulator no more than 9 dB under full level (level 12) turns the tone
    // into noise: such an instrument, whatever its name suggests, has no pitch to judge.
    int noise_feedback = 6;
    int noise_modulator_level = 12;
    // Which instrument a channel mostly plays, and so its role, counts every note above -60 dB:
    // a soft lead is still the lead, however much the mix covers it.
    double present_db = -60;
    // Pitch errors under 30 cents pass for intonation in a synth mix; above it a note is heard as
    // out of tune (a third of a semitone).
    double pitch_cents = 30;
    // A wrong pitch that lasts under 0.2 s is heard as part of the gesture (a scoop, a flick); a
    // held one is heard as the note.
    double held_seconds = 0.2;
    // Ticks last a whole number of chip samples, so seven ticks of 1/35 s sum to 0.2 s give or
    // take a sample: a duration within a millisecond of its limit counts as the limit itself.
    double time_slack_seconds = 0.001;
    // An off-grid stretch shorter than 0.1 s is an attack transient, not a sung pitch.
    double off_grid_seconds = 0.1;
    // At the loop the same channel should sound the same on both passes: a 10 dB difference is a
    // note that is there on one pass and gone (or nearly) on the other.
    double loop_carry_db = 10;
    // A semitone or minor ninth held over half a second is heard as a rub rather than passing.
    double clash_seconds = 0.5;
    // Share of the time with two or more voices that may hold such a rub: a little is colour,
    // more sounds wrong. A blues may go up to 12% (explained beside the tune).
    double clash_share = 0.08;
    // The lead should sit within 3 dB of the loudest pitched channel: softer, it is covered; a lot
    // louder, the rest becomes a backing track.
    double lead_balance_db = 3;
    // Balance is compared where both channels play: in 3 s windows where each is above -50 LUFS
    // alone (quieter, it is a tail or a fade, not the part).
    double balance_heard_lufs = -50;
    // The bass may be up to 3 dB louder than the lead (it carries less high energy per dB) but
    // not more, or it swamps the tune.
    double bass_over_lead_db = 3;
    // A kick whose pitch ends above 65 Hz is a tom: it has no low end.
    double kick_end_hz = 65;
    // A lead that sounds over 80% of the time never breathes: phrases need rests.
    double lead_audible_share = 0.80;
    // The level either side of the loop should match within 2 dB, or the join is heard.
    double loop_level_db = 2;
    // Under 2.5 LU of loudness range a tune sounds flat: no build, no release.
    double loudness_range_lu = 2.5;
    // The set's level: each tune at -19 LUFS within 1 LU, no true peak above -1 dBFS (room for
    // conversion and the listener's device), the nine tunes within 2 LU of each other.
    double target_lufs = -19;
    double target_lufs_tolerance = 1;
    double true_peak_db = -1;
    double set_loudness_spread_lu = 2;
    // Instruments whose register fields differ by less than this (see patch_distance) sound
    // alike; more than three tunes sharing one is one kit across the set.
    double patch_distance = 6;
    int max_tunes_per_patch = 3;
    // Two tunes within 3% of one tempo are at one tempo; three of them make the set monotonous.
    double tempo_same_ratio = 0.03;
    int max_tunes_per_tempo = 2;
    // Order entries playing exactly what an earlier run of entries played: more than two in a row
    // is a copied section rather than a chorus coming back.
    int repeated_entries = 2;
    // One progression of bar roots under more than half the order entries is one loop all through.
    double progression_share = 0.5;
    // Length of the windows either side of the loop that are compared.
    double loop_window_seconds = 2;
    // Rows of a bar: the tunes write a sixteenth a row, four beats a bar.
    int bar_rows = 16;
    int beat_rows = 4;
    // Spectral shares: energy below 120 Hz is the low end (kick and bass), above 5 kHz the air.
    double low_band_hz = 120;
    double high_band_hz = 5000;
};

inline constexpr Thresholds LIMITS{};

} // namespace md::lint
