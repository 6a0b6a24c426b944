// The set-wide checks over several tunes' reports: tunes that share essentially one lead, snare,
// hat or kick patch, tunes at one tempo, and the spread of their loudness. Warnings only.
#pragma once

#include "lint/lint.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace md::lint {

struct SetReport {
    Findings findings; // soft, with no place in a tune
    std::vector<Figure> figures;
};

// How different two instruments sound, from their register fields: multiples, envelope rates,
// waveforms, the modulator's level, feedback and connection, weighted by how much each changes
// the sound. 0 for the same patch.
double patch_distance(const std::array<std::uint8_t, 11>& a, const std::array<std::uint8_t, 11>& b);

SetReport check_set(const std::vector<TuneReport>& tunes);
std::string format_set_report(const SetReport& report, std::size_t tunes);

} // namespace md::lint
