// The module writer. Tracks are deduplicated by their encoded bytes, which are the same exactly
// when the columns are, since the encoding is canonical.
#include "notation/module_write.h"

#include "music/module.h"
#include "notation/module_layout.h"

#include <algorithm>
#include <map>

namespace md::notation {
namespace {

using md::music::AUTHOR_OFFSET, md::music::INSTRUMENT_RECORD_SIZE,
    md::music::INSTRUMENT_TABLE_OFFSET, md::music::LAST_PATTERN_OFFSET,
    md::music::ORDER_LIST_OFFSET, md::music::PATTERN_SIZE, md::music::PATTERN_TABLE_OFFSET,
    md::music::SONG_LENGTH_OFFSET, md::music::TITLE_OFFSET;

// Stores the low byte first over two bytes that must already exist, so 300 (0x012C) becomes 2C 01.
// It is for slots inside the zero-filled front part of the module; append16 writes the same layout
// but grows the vector.
void put16(std::vector<std::uint8_t>& out, std::size_t at, int value) {
    out[at] = static_cast<std::uint8_t>(value & 0xFF);
    out[at + 1] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
}

void append16(std::vector<std::uint8_t>& out, int value) {
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
    out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
}

// Copies at most size bytes and writes no terminator; the rest of the field keeps the zeros it was
// filled with. Title and author pass one byte less than their field, so a zero always follows
// them, while an instrument name may fill its field completely.
void put_text(std::vector<std::uint8_t>& out, std::size_t at, const std::string& text, int size) {
    std::copy_n(text.begin(), std::min<std::size_t>(text.size(), size), out.begin() + at);
}

} // namespace

std::vector<std::uint8_t> encode_column(const Column& column) {
    std::vector<std::uint8_t> out;
    int run = 0;
    // Must be called before each event and once after the loop, or pending empty rows would be
    // lost. The check for zero keeps two events in a row from having a bare flag byte between
    // them.
    auto flush_run = [&] {
        if (run > 0) out.push_back(static_cast<std::uint8_t>(RUN_FLAG + run));
        run = 0;
    };
    for (const Cell& c : column) {
        if (c.empty) {
            ++run;
            continue;
        }
        flush_run();
        // The parameter leads the event. The notation reader limits it to 127, below the run
        // bytes, so the first byte of an entry tells which kind it is.
        out.push_back(c.parameter);
        append16(out, pack_event_word(c));
    }
    // Closes the empty rows at the end of the column; a column with no events at all comes out as
    // the single byte 0xC0.
    flush_run();
    return out;
}

WriteResult write_module(const Tune& tune, const std::string& file_name) {
    WriteResult result;
    std::vector<std::uint8_t>& out = result.bytes;
    const int pattern_count = static_cast<int>(tune.patterns.size());
    // Everything up to and including the two-byte track count has a fixed place and is written by
    // offset; the tracks are appended behind it. Undefined instruments and unused order slots
    // simply keep these zeros.
    out.assign(md::music::PATTERN_TABLE_OFFSET + md::music::PATTERN_SIZE * pattern_count + 2, 0);

    put_text(out, md::music::TITLE_OFFSET, tune.title, TEXT_FIELD_SIZE - 1);
    put_text(out, md::music::AUTHOR_OFFSET, tune.author, TEXT_FIELD_SIZE - 1);
    for (int i = 0; i < INSTRUMENT_SLOTS; ++i) {
        const Instrument& ins = tune.instruments[i];
        if (!ins.defined) continue;
        std::size_t record =
            md::music::INSTRUMENT_TABLE_OFFSET + md::music::INSTRUMENT_RECORD_SIZE * i;
        put_text(out, record, ins.name, INSTRUMENT_NAME_SIZE);
        std::copy(ins.registers.begin(), ins.registers.end(),
                  out.begin() + record + INSTRUMENT_NAME_SIZE);
    }
    out[md::music::SONG_LENGTH_OFFSET] = static_cast<std::uint8_t>(tune.order.size());
    // Holds the number of the last pattern, not the count: three patterns store 2.
    out[md::music::LAST_PATTERN_OFFSET] = static_cast<std::uint8_t>(pattern_count - 1);
    std::copy(tune.order.begin(), tune.order.end(), out.begin() + md::music::ORDER_LIST_OFFSET);

    // The map owns the encoded bytes and tracks points at its keys. That works because inserting
    // into a std::map never moves existing elements.
    std::map<std::vector<std::uint8_t>, int> track_of;
    std::vector<const std::vector<std::uint8_t>*> tracks; // by track number
    for (int p = 0; p < pattern_count; ++p) {
        for (int ch = 0; ch < CHANNEL_COUNT; ++ch) {
            // A new column gets the next free number; a repeated one finds its earlier entry and
            // reuses that number. Columns A, B, A get 0, 1, 0.
            auto [it, added] = track_of.try_emplace(encode_column(tune.patterns[p].channels[ch]),
                                                    static_cast<int>(tracks.size()));
            if (added) tracks.push_back(&it->first);
            put16(out, md::music::PATTERN_TABLE_OFFSET + md::music::PATTERN_SIZE * p + 2 * ch,
                  it->second);
        }
    }
    // Neither limit stops the writing, so bytes is filled even when errors is not empty; callers
    // must look at errors first.
    if (tracks.size() > TRACK_TABLE_SIZE) {
        result.errors.push_back({file_name, 0,
                                 std::to_string(tracks.size()) +
                                     " distinct channel columns; the player holds at most " +
                                     std::to_string(TRACK_TABLE_SIZE) + " tracks"});
    }
    put16(out, md::music::PATTERN_TABLE_OFFSET + md::music::PATTERN_SIZE * pattern_count,
          static_cast<int>(tracks.size()));
    // A track is its own number followed by its entries. No length is stored, so its end is found
    // by counting rows up to 64.
    for (std::size_t t = 0; t < tracks.size(); ++t) {
        append16(out, static_cast<int>(t));
        out.insert(out.end(), tracks[t]->begin(), tracks[t]->end());
    }
    if (out.size() > MAX_MODULE_SIZE) {
        result.errors.push_back({file_name, 0,
                                 "the module is " + std::to_string(out.size()) +
                                     " bytes; with the player state it must fit in 64 KiB, so "
                                     "at most " +
                                     std::to_string(MAX_MODULE_SIZE)});
    }
    return result;
}

} // namespace md::notation
