// ModuleBuilder: lays out the fixed header, the pattern table, the track count and the tracks in
// the module format's byte order.
#include "support/module_builder.h"

#include <algorithm>

namespace md::test {
namespace {

// Overwrites two bytes that must already exist in `out`; push_word is the one that grows it. Bits
// above the low 16 are dropped.
void put_word(Bytes& out, std::size_t at, int value) {
    out[at] = static_cast<std::uint8_t>(value & 0xFF);
    out[at + 1] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
}

void push_word(Bytes& out, int value) {
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
    out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
}

// Tells the two kinds of entry apart by bit 7 of the first byte: set means a run with its row
// count in the low 7 bits, clear means an event of one row. The entry must not be empty.
int rows_of(const Bytes& entry) {
    return entry[0] & 0x80 ? entry[0] & 0x7F : 1;
}

} // namespace

Bytes note_event(int note, int octave, int instrument, int effect, int parameter) {
    // Note 1, octave 4, instrument 2 without an effect gives 0x1000 | 0x800 | 0x20 = 0x1820,
    // stored as 0x20, 0x18 behind the parameter. The parameter's 7-bit mask keeps bit 7 of the
    // first byte clear, which is what separates an event from a run.
    const int w =
        (effect & 0xF) | (instrument & 0x1F) << 4 | (octave & 7) << 9 | (note & 0xF) << 12;
    return {static_cast<std::uint8_t>(parameter & 0x7F), static_cast<std::uint8_t>(w & 0xFF),
            static_cast<std::uint8_t>(w >> 8)};
}

Bytes effect_event(int effect, int parameter, int instrument) {
    return note_event(0, 0, instrument, effect, parameter);
}

// Up to 127 rows fit: 64 gives 0xC0, while 128 would carry out of the byte and lose the run bit.
Bytes run(int rows) {
    return {static_cast<std::uint8_t>(0x80 + rows)};
}

InstrumentImage test_instrument(int connection, std::uint8_t mod_level, std::uint8_t car_level) {
    return {0x21,
            mod_level,
            0xF2,
            0x63,
            0x01,
            0x31,
            car_level,
            0xE4,
            0x74,
            0x02,
            static_cast<std::uint8_t>(0x06 | (connection & 1))};
}

ModuleBuilder& ModuleBuilder::title(const std::string& text) {
    title_ = text;
    return *this;
}

ModuleBuilder& ModuleBuilder::author(const std::string& text) {
    author_ = text;
    return *this;
}

ModuleBuilder& ModuleBuilder::instrument(int n, const InstrumentImage& registers) {
    // Instruments count from 1 but the array from 0; at() throws for a number outside 1..26.
    instruments_.at(n - 1) = registers;
    return *this;
}

ModuleBuilder& ModuleBuilder::orders(std::initializer_list<int> patterns) {
    // Replaces the list, so a second call discards the first, whereas patterns and tracks
    // accumulate.
    orders_.assign(patterns);
    return *this;
}

ModuleBuilder& ModuleBuilder::song_length(int length) {
    // A negative value means "not set", here and in the two setters below, and makes build() use
    // the real count.
    song_length_ = length;
    return *this;
}

ModuleBuilder& ModuleBuilder::last_pattern(int last) {
    last_pattern_ = last;
    return *this;
}

ModuleBuilder& ModuleBuilder::track_count(int count) {
    track_count_ = count;
    return *this;
}

ModuleBuilder& ModuleBuilder::pattern(const std::array<int, 9>& tracks) {
    patterns_.push_back(tracks);
    return *this;
}

ModuleBuilder& ModuleBuilder::pattern_all(int track) {
    std::array<int, 9> tracks;
    tracks.fill(track);
    return pattern(tracks);
}

ModuleBuilder& ModuleBuilder::track(int number, std::initializer_list<Bytes> entries) {
    return track(number, std::vector<Bytes>(entries));
}

// Encodes the track at once as its number word and then the entries, without checking the row
// total or whether the number was used before. The counter it raises becomes the track count in
// build().
ModuleBuilder& ModuleBuilder::track(int number, const std::vector<Bytes>& entries) {
    push_word(track_bytes_, number);
    for (const Bytes& e : entries) track_bytes_.insert(track_bytes_.end(), e.begin(), e.end());
    ++tracks_;
    return *this;
}

ModuleBuilder& ModuleBuilder::track_padded(int number, std::initializer_list<Bytes> entries) {
    track(number, entries);
    int rows = 0;
    for (const Bytes& e : entries) rows += rows_of(e);
    // An event and a run of 3 make 4 rows, so the padding is 0x80 + 60 = 0xBC. Entries that
    // already fill 64 rows or more get no run.
    if (rows < 64) track_bytes_.push_back(static_cast<std::uint8_t>(0x80 + (64 - rows)));
    return *this;
}

ModuleBuilder& ModuleBuilder::tail(const Bytes& bytes) {
    tail_.insert(tail_.end(), bytes.begin(), bytes.end());
    return *this;
}

Bytes ModuleBuilder::build() const {
    // The fixed part of the module; bytes that nothing below writes stay 0.
    Bytes out(1072, 0);
    // At most 23 characters are copied, so the last byte of each 24-byte text field stays 0.
    std::copy_n(title_.begin(), std::min<std::size_t>(title_.size(), 23), out.begin());
    std::copy_n(author_.begin(), std::min<std::size_t>(author_.size(), 23), out.begin() + 24);
    for (std::size_t n = 0; n < instruments_.size(); ++n) {
        // A record is 23 filler bytes and 11 registers, 34 in all. The 26th starts at 898 and ends
        // right before the song length at 932.
        const std::size_t record = 48 + 34 * n;
        std::fill_n(out.begin() + static_cast<long>(record), 23, 0xFF);
        std::copy(instruments_[n].begin(), instruments_[n].end(),
                  out.begin() + static_cast<long>(record + 23));
    }
    const int length = song_length_ >= 0 ? song_length_ : static_cast<int>(orders_.size());
    // Without patterns or an override this is -1, stored as 0xFF.
    const int last = last_pattern_ >= 0 ? last_pattern_ : static_cast<int>(patterns_.size()) - 1;
    out[932] = static_cast<std::uint8_t>(length);
    out[933] = static_cast<std::uint8_t>(last);
    // The order table has 128 places; further entries are dropped here, though they still count in
    // the default length.
    for (std::size_t i = 0; i < orders_.size() && i < 128; ++i)
        out[934 + i] = static_cast<std::uint8_t>(orders_[i]);
    for (const std::array<int, 9>& p : patterns_) {
        const std::size_t at = out.size();
        // Grows the output by nine words first, because put_word writes only into existing bytes.
        out.resize(at + 18);
        for (std::size_t ch = 0; ch < 9; ++ch) put_word(out, at + 2 * ch, p[ch]);
    }
    push_word(out, track_count_ >= 0 ? track_count_ : tracks_);
    out.insert(out.end(), track_bytes_.begin(), track_bytes_.end());
    out.insert(out.end(), tail_.begin(), tail_.end());
    return out;
}

} // namespace md::test
