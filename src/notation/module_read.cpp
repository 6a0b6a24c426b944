// The module reader: the music system's validator first, then the header, instruments and order
// list, every stored Track decoded into a column through the music system's entry decoder, and
// the patterns resolved through the track numbers. The instrument limit the validator leaves to
// the player is checked here; notes 13..15, which the player plays as no note, are kept.
#include "notation/module_read.h"

#include "music/module.h"
#include "music/module_check.h"
#include "notation/module_layout.h"

#include <map>

namespace md::notation {
namespace {

class Reader {
  public:
    Reader(std::span<const std::uint8_t> bytes, const std::string& file)
        : module_{bytes}, file_(file) {}

    ReadResult run() {
        md::music::ModuleCheck check = md::music::validate_module(module_.bytes);
        if (!check.ok) {
            fail(check.offset, check.message);
            return std::move(result_);
        }
        read_header();
        read_tracks();
        if (result_.errors.empty()) read_patterns();
        return std::move(result_);
    }

  private:
    md::music::Module module_;
    std::string file_;
    ReadResult result_;
    Tune& tune_ = result_.tune;
    std::map<int, Column> tracks_;

    void fail(std::size_t offset, const std::string& message) {
        result_.errors.push_back({file_, 0, "offset " + std::to_string(offset) + ": " + message});
    }

    // Text up to the first NUL (or 0xFF in names), at most `size` bytes.
    std::string text(std::size_t at, int size, bool ff_ends) const {
        std::string out;
        for (int i = 0; i < size; ++i) {
            std::uint8_t b = module_.bytes[at + i];
            if (b == 0 || (ff_ends && b == 0xFF)) break;
            out += static_cast<char>(b);
        }
        return out;
    }

    void read_header() {
        tune_.title = text(md::music::TITLE_OFFSET, TEXT_FIELD_SIZE - 1, false);
        tune_.author = text(md::music::AUTHOR_OFFSET, TEXT_FIELD_SIZE - 1, false);
        for (int n = 1; n <= INSTRUMENT_SLOTS; ++n) {
            Instrument& ins = tune_.instruments[n - 1];
            ins.name = text(md::music::INSTRUMENT_TABLE_OFFSET +
                                md::music::INSTRUMENT_RECORD_SIZE * (n - 1),
                            INSTRUMENT_NAME_SIZE, true);
            md::music::InstrumentRegisters r =
                md::music::instrument_registers(module_, static_cast<std::uint8_t>(n));
            ins.registers = {r.mod_character,       r.mod_level,          r.mod_attack_decay,
                             r.mod_sustain_release, r.mod_waveform,       r.car_character,
                             r.car_level,           r.car_attack_decay,   r.car_sustain_release,
                             r.car_waveform,        r.feedback_connection};
            bool any_register = false;
            for (std::uint8_t b : ins.registers) any_register = any_register || b != 0;
            ins.defined = any_register || !ins.name.empty();
        }
        for (int i = 0; i < md::music::song_length(module_); ++i) {
            tune_.order.push_back(md::music::order_pattern(module_, i));
        }
    }

    void read_tracks() {
        md::music::Position at = md::music::track_count_position(module_) + 2;
        for (int t = 0; t < md::music::track_count(module_); ++t) {
            Column& column = tracks_[md::music::read_word(module_.bytes, at)];
            at += 2;
            int row = 0;
            while (row < ROWS_PER_PATTERN) {
                md::music::TrackEntry entry = md::music::decode_event(module_, at);
                if (entry.is_run) {
                    row += entry.run_rows; // the rows stay empty, also any beyond row 63
                } else {
                    check_event(entry.event, at);
                    column[row++] = cell_of(entry.event);
                }
                at += entry.length;
            }
        }
    }

    void check_event(const md::music::Event& e, md::music::Position at) {
        // Notes 13..15 name no pitch: the player plays them as no note. They are kept (written
        // as ?D, ?E, ?F) so that the module decompiles and compiles back to the same bytes.
        if (e.instrument > INSTRUMENT_SLOTS) {
            fail(at, "instrument " + std::to_string(e.instrument) + " is beyond 26");
        } else if (e.instrument > 0) {
            tune_.instruments[e.instrument - 1].defined = true;
        }
    }

    // An unplayed pattern may name a track that is not stored; it reads as empty.
    void read_patterns() {
        tune_.patterns.resize(md::music::last_pattern(module_) + 1u);
        for (std::size_t p = 0; p < tune_.patterns.size(); ++p) {
            for (int ch = 0; ch < CHANNEL_COUNT; ++ch) {
                auto it = tracks_.find(md::music::pattern_track(module_, p, ch));
                if (it != tracks_.end()) tune_.patterns[p].channels[ch] = it->second;
            }
        }
    }
};

} // namespace

ReadResult read_module(std::span<const std::uint8_t> bytes, const std::string& file_name) {
    return Reader(bytes, file_name).run();
}

} // namespace md::notation
