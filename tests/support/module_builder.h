// ModuleBuilder: makes a module's bytes in a few lines for tests (instruments, order list,
// patterns, tracks as lists of note events and runs). It writes what it is told, valid or not:
// the tests of the validator build broken modules with it too.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace md::test {

using Bytes = std::vector<std::uint8_t>;

// A note event's three bytes: parameter, then the word effect | instrument << 4 | octave << 9 |
// note << 12 (low byte first). Fields are masked to their widths.
Bytes note_event(int note, int octave, int instrument, int effect = 0, int parameter = 0);
// An event with no note: an effect (and perhaps an instrument) alone.
Bytes effect_event(int effect, int parameter, int instrument = 0);
// A run byte covering `rows` empty rows (0x80 + rows).
Bytes run(int rows);

// Register images in record order (mod_character .. feedback_connection).
using InstrumentImage = std::array<std::uint8_t, 11>;
// An instrument with distinct, recognisable register values; `connection` is bit 0 of the
// feedback/connection byte, `mod_level` and `car_level` are the whole level bytes.
InstrumentImage test_instrument(int connection = 0, std::uint8_t mod_level = 0x10,
                                std::uint8_t car_level = 0x05);

class ModuleBuilder {
  public:
    ModuleBuilder& title(const std::string& text);
    ModuleBuilder& author(const std::string& text);
    // Instrument n (1..26).
    ModuleBuilder& instrument(int n, const InstrumentImage& registers);
    // The played order entries; song_length is their count unless set by song_length().
    ModuleBuilder& orders(std::initializer_list<int> patterns);
    ModuleBuilder& song_length(int length); // overrides the count (for broken modules)
    ModuleBuilder& last_pattern(int last);  // overrides patterns - 1 (for broken modules)
    ModuleBuilder& track_count(int count);  // overrides the number of tracks added
    // Appends a pattern naming one track number per channel.
    ModuleBuilder& pattern(const std::array<int, 9>& tracks);
    // Appends a pattern naming the same track on all nine channels.
    ModuleBuilder& pattern_all(int track);
    // Appends a track with exactly these entries.
    ModuleBuilder& track(int number, std::initializer_list<Bytes> entries);
    ModuleBuilder& track(int number, const std::vector<Bytes>& entries);
    // Appends a track with these entries and then one run covering the rest of the 64 rows.
    ModuleBuilder& track_padded(int number, std::initializer_list<Bytes> entries);
    // Appends raw bytes behind the last track.
    ModuleBuilder& tail(const Bytes& bytes);

    Bytes build() const;

  private:
    std::string title_, author_;
    std::array<InstrumentImage, 26> instruments_{};
    std::vector<int> orders_;
    int song_length_ = -1, last_pattern_ = -1, track_count_ = -1;
    std::vector<std::array<int, 9>> patterns_;
    int tracks_ = 0;
    Bytes track_bytes_, tail_;
};

} // namespace md::test
