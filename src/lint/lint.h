// The lint of one tune: plays it once through the real player and chip (tune_run.h) and reports
// what a listener would hear: hard findings (faults), soft findings (figures beyond their aim)
// and the tune's figures. The set-wide comparison of nine reports is in set_checks.h.
#pragma once

#include "lint/finding.h"
#include "music/module_check.h"
#include "music/tick_rate.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace md::lint {

// Figures the set-wide checks compare across tunes.
struct TuneFacts {
    double integrated_lufs = 0;
    double bpm = 0; // at bar_rows / beat_rows rows a beat, over the first pass
    // Register records of the lead, snare, hat and kick instruments (empty name: none).
    struct Patch {
        std::string name;
        std::array<std::uint8_t, 11> registers{};
    };
    Patch lead, snare, hat, kick;
};

struct TuneReport {
    std::string name; // the file or "tune N"
    std::string title;
    Findings findings; // hard first, then soft, each in time order
    std::vector<Figure> figures;
    TuneFacts facts;
};

TuneReport lint_tune(const music::CheckedModule& module, music::TickRatePair rate,
                     const std::string& name);

bool has_hard_findings(const TuneReport& report);
// The report as text: one line a finding ("NAME: error: CHECK at pattern P row R channel C
// (T s): DETAIL"), then the figures.
std::string format_report(const TuneReport& report);

} // namespace md::lint
