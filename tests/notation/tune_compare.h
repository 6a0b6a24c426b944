// Compares two Tunes in everything a module stores and the player or a reader can see, ignoring
// where a source defined things. Returns a description of the first difference, empty if none.
#pragma once

#include "notation/notation_write.h"
#include "notation/tune.h"

#include <string>

namespace md::notation::test {

inline std::string first_difference(const Tune& a, const Tune& b) {
    if (a.title != b.title) return "title '" + a.title + "' vs '" + b.title + "'";
    if (a.author != b.author) return "author '" + a.author + "' vs '" + b.author + "'";
    for (int i = 0; i < INSTRUMENT_SLOTS; ++i) {
        const Instrument &x = a.instruments[i], &y = b.instruments[i];
        if (x.defined != y.defined || x.name != y.name || x.registers != y.registers) {
            return "instrument " + std::to_string(i + 1);
        }
    }
    if (a.order != b.order) return "order list";
    if (a.patterns.size() != b.patterns.size()) return "pattern count";
    for (std::size_t p = 0; p < a.patterns.size(); ++p) {
        for (int ch = 0; ch < CHANNEL_COUNT; ++ch) {
            for (int row = 0; row < ROWS_PER_PATTERN; ++row) {
                const Cell &x = a.patterns[p].channels[ch][row],
                           &y = b.patterns[p].channels[ch][row];
                if (!(x == y)) {
                    return "pattern " + std::to_string(p) + " channel " + std::to_string(ch) +
                           " row " + std::to_string(row) + ": " + format_cell(x) + " vs " +
                           format_cell(y);
                }
            }
        }
    }
    return "";
}

} // namespace md::notation::test
