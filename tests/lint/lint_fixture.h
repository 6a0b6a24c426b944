// Small tunes for the lint tests, written in the notation and compiled by the notation compiler: a
// sustained sine lead (instrument 1), a plucked sine (2), a kick (3) and a sustained sine bass (4),
// at speed 6 and 35 ticks a second, so a row lasts 6/35 s. Rows name only the channels they use;
// the rest are empty.
#pragma once

#include "lint/lint.h"
#include "notation/compile.h"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace md::lint::test {

// One row: its number and the cells of channels 0, 1, ... ("C-4 01 ....").
struct Row {
    int row;
    std::vector<std::string> cells;
};
using Rows = std::vector<Row>;

inline std::string pattern_text(int number, const Rows& rows) {
    std::string out = "pattern " + std::to_string(number) + "\n";
    for (const Row& r : rows) {
        out += std::to_string(r.row);
        for (int ch = 0; ch < 9; ++ch)
            out += " | " + (ch < static_cast<int>(r.cells.size()) ? r.cells[ch] : "... .. ....");
        out += "\n";
    }
    return out;
}

// A tune of these patterns played in `order`; the tempo mark is added to pattern 0 row 0 on
// channel 8, which the tests leave free.
inline std::vector<std::uint8_t> compile_fixture(std::vector<Rows> patterns,
                                                 const std::string& order = "0") {
    std::string text =
        "title \"FIXTURE\"\nauthor \"TESTS\"\n"
        "instrument 1 \"LEAD\"\n"
        "  modulator mult 1 level 63 attack 15 decay 0 sustain 0 release 8 wave 0\n"
        "  carrier mult 1 level 0 attack 15 decay 0 sustain 0 release 8 wave 0 hold\n"
        "instrument 2 \"PLUCK\"\n"
        "  modulator mult 1 level 40 attack 15 decay 4 sustain 8 release 8 wave 0\n"
        "  carrier mult 1 level 0 attack 15 decay 3 sustain 6 release 8 wave 0\n"
        "instrument 3 \"KICK\"\n"
        "  modulator mult 1 level 30 attack 15 decay 6 sustain 15 release 8 wave 0\n"
        "  carrier mult 1 level 0 attack 15 decay 4 sustain 15 release 6 wave 0\n"
        "instrument 4 \"BASS\"\n"
        "  modulator mult 1 level 63 attack 15 decay 0 sustain 0 release 8 wave 0\n"
        "  carrier mult 1 level 0 attack 15 decay 0 sustain 0 release 8 wave 0 hold\n"
        "order " +
        order + "\n";
    Rows& first = patterns.at(0);
    auto row0 = std::find_if(first.begin(), first.end(), [](const Row& r) { return r.row == 0; });
    if (row0 == first.end()) row0 = first.insert(first.begin(), Row{0, {}});
    row0->cells.resize(9, "... .. ....");
    row0->cells[8] = "... .. 7035";
    for (std::size_t p = 0; p < patterns.size(); ++p)
        text += pattern_text(static_cast<int>(p), patterns[p]);
    md::notation::CompileResult r = md::notation::compile_notation(text, "fixture.tune", 35);
    EXPECT_TRUE(r.errors.empty()) << (r.errors.empty()
                                          ? ""
                                          : md::notation::format_diagnostic(r.errors[0], "error"));
    return r.module;
}

inline md::lint::TuneReport lint_fixture(const std::vector<Rows>& patterns,
                                         const std::string& order = "0") {
    const std::vector<std::uint8_t> bytes = compile_fixture(patterns, order);
    const md::music::ModuleCheck check = md::music::validate_module(bytes);
    if (!check.ok) throw std::runtime_error("the fixture fails the module check: " + check.message);
    return md::lint::lint_tune(*check.module, md::music::TickRatePair{2, 2}, "fixture");
}

// The findings of one check.
inline md::lint::Findings of_check(const md::lint::TuneReport& report, const std::string& check) {
    md::lint::Findings out;
    for (const md::lint::Finding& f : report.findings)
        if (f.check == check) out.push_back(f);
    return out;
}

inline std::string listed(const md::lint::TuneReport& report) {
    return md::lint::format_report(report);
}

} // namespace md::lint::test
