// The module reader: header, instruments and order list first, then every stored Track walked and
// decoded into a column, then the patterns resolved through the track numbers.
#include "module_read.h"

#include "module_layout.h"

#include <map>

namespace tunec {
namespace {

// Decodes module bytes into a Tune, collecting faults as diagnostics instead of throwing. The
// three phases share last_pattern_, tracks_ and the result, and each relies on what the one before
// has checked, so a phase runs only while the error list is empty. Columns wait in tracks_ under
// their track number because patterns refer to tracks by number, and tracks may be stored in any
// order. The result is moved out at the end, so a Reader serves one run.
class Reader {
  public:
    Reader(std::span<const std::uint8_t> bytes, const std::string& file) : m_(bytes), file_(file) {}

    ReadResult run() {
        // This one check covers all of read_header, whose fixed offsets lie below 1072 and are
        // read without further tests.
        if (m_.size() < PATTERN_TABLE_OFFSET) {
            fail(0, "only " + std::to_string(m_.size()) + " bytes; the header alone is " +
                        std::to_string(PATTERN_TABLE_OFFSET));
            return std::move(result_);
        }
        read_header();
        if (result_.errors.empty()) read_tracks();
        if (result_.errors.empty()) read_patterns();
        return std::move(result_);
    }

  private:
    std::span<const std::uint8_t> m_;
    std::string file_;
    ReadResult result_;
    // An alias into result_, which must therefore stay declared before it.
    Tune& tune_ = result_.tune;
    std::map<int, Column> tracks_;
    int last_pattern_ = 0;

    void fail(std::size_t offset, const std::string& message) {
        result_.errors.push_back({file_, 0, "offset " + std::to_string(offset) + ": " + message});
    }

    // Low byte first: 0x34 0x12 reads as 0x1234. There is no bounds test here, so callers must
    // know that at + 1 is inside the module.
    int word(std::size_t at) const { return m_[at] | (m_[at + 1] << 8); }

    // Text up to the first NUL (or 0xFF in names), at most `size` bytes.
    std::string text(std::size_t at, int size, bool ff_ends) const {
        std::string out;
        for (int i = 0; i < size; ++i) {
            std::uint8_t b = m_[at + i];
            if (b == 0 || (ff_ends && b == 0xFF)) break;
            out += static_cast<char>(b);
        }
        return out;
    }

    void read_header() {
        tune_.title = text(TITLE_OFFSET, TEXT_FIELD_SIZE - 1, false);
        tune_.author = text(AUTHOR_OFFSET, TEXT_FIELD_SIZE - 1, false);
        for (int i = 0; i < INSTRUMENT_SLOTS; ++i) {
            Instrument& ins = tune_.instruments[i];
            std::size_t record = INSTRUMENT_TABLE_OFFSET + INSTRUMENT_RECORD_SIZE * i;
            ins.name = text(record, INSTRUMENT_NAME_SIZE, true);
            // A slot counts as defined when it has a name or a nonzero register. An all-zero slot
            // can still become defined later, when read_track meets a note that uses it.
            bool any = !ins.name.empty();
            for (int r = 0; r < INSTRUMENT_REGISTER_COUNT; ++r) {
                ins.registers[r] = m_[record + INSTRUMENT_NAME_SIZE + r];
                any = any || ins.registers[r] != 0;
            }
            ins.defined = any;
        }
        int song_length = m_[SONG_LENGTH_OFFSET];
        last_pattern_ = m_[LAST_PATTERN_OFFSET];
        if (song_length < 1 || song_length > ORDER_SLOTS) {
            fail(SONG_LENGTH_OFFSET,
                 "song length " + std::to_string(song_length) + " is outside 1..128");
        }
        if (last_pattern_ >= MAX_PATTERNS) {
            fail(LAST_PATTERN_OFFSET, "last pattern 255 would mean no patterns");
        }
        // Runs even after a bad song length, so that faulty order entries are reported in the same
        // pass; the second bound keeps a length such as 200 inside the list.
        for (int i = 0; i < song_length && i < ORDER_SLOTS; ++i) {
            std::uint8_t p = m_[ORDER_LIST_OFFSET + i];
            if (p > last_pattern_) {
                fail(ORDER_LIST_OFFSET + i, "order entry " + std::to_string(i) + " names pattern " +
                                                std::to_string(p) + " beyond the last, " +
                                                std::to_string(last_pattern_));
            }
            tune_.order.push_back(p);
        }
    }

    void read_tracks() {
        // The track count follows the pattern table: with last pattern 2, three entries of 18
        // bytes put it at 1072 + 54 = 1126. The test below also proves the whole table present,
        // which read_patterns relies on.
        std::size_t pos = PATTERN_TABLE_OFFSET + PATTERN_SIZE * (last_pattern_ + 1);
        if (pos + 2 > m_.size()) {
            fail(pos, "the module ends inside the pattern table");
            return;
        }
        int count = word(pos);
        if (count < 1) fail(pos, "track count is 0");
        pos += 2;
        // A faulty track ends the loop, since the start of the next one is known only from
        // decoding this one. Bytes behind the last track are ignored.
        for (int t = 0; t < count && result_.errors.empty(); ++t) {
            if (pos + 2 > m_.size()) {
                fail(pos, "the module ends before track " + std::to_string(t + 1) + " of " +
                              std::to_string(count));
                return;
            }
            int number = word(pos);
            if (number >= TRACK_TABLE_SIZE) {
                fail(pos, "track number " + std::to_string(number) + " is beyond 575");
                return;
            }
            if (tracks_.count(number)) {
                fail(pos, "track number " + std::to_string(number) + " is stored twice");
                return;
            }
            // Indexing creates the empty column that read_track fills in place; rows it skips keep
            // their empty cells.
            pos = read_track(pos + 2, tracks_[number]);
        }
    }

    // Decodes one Track's entries into `column`; returns the position just behind the Track.
    std::size_t read_track(std::size_t pos, Column& column) {
        int row = 0;
        while (row < ROWS_PER_PATTERN) {
            if (pos >= m_.size()) {
                fail(pos, "the module ends inside a track at row " + std::to_string(row));
                return pos;
            }
            std::uint8_t b = m_[pos];
            // The top bit tells the two entry kinds apart: 0x83 skips three rows in one byte,
            // while a lower value is the parameter that opens a three-byte event. A stored
            // parameter is thus at most 127.
            if (b & RUN_FLAG) {
                if (b == RUN_FLAG) {
                    fail(pos, "run byte 0x80 covers no row");
                    return pos;
                }
                row += b & 0x7F; // rows of the run and beyond row 63 stay empty
                pos += 1;
                continue;
            }
            if (pos + 3 > m_.size()) {
                fail(pos, "the module ends inside a note event");
                return pos;
            }
            Cell c = unpack_event(b, static_cast<std::uint16_t>(word(pos + 1)));
            // A bad note or instrument does not stop the track: the event's length is still known,
            // so further faults in it can be reported too.
            if (c.note > 12) fail(pos, "note " + std::to_string(c.note) + " is beyond 12");
            if (c.instrument > INSTRUMENT_SLOTS) {
                fail(pos, "instrument " + std::to_string(c.instrument) + " is beyond 26");
            } else if (c.instrument > 0) {
                tune_.instruments[c.instrument - 1].defined = true;
            }
            column[row++] = c;
            pos += 3;
        }
        return pos;
    }

    void read_patterns() {
        std::vector<bool> played(last_pattern_ + 1, false);
        // Order entries beyond last_pattern_ were refused in read_header, so the index stays in
        // range.
        for (std::uint8_t p : tune_.order) played[p] = true;
        tune_.patterns.resize(last_pattern_ + 1);
        for (int p = 0; p <= last_pattern_; ++p) {
            for (int ch = 0; ch < CHANNEL_COUNT; ++ch) {
                std::size_t at = PATTERN_TABLE_OFFSET + PATTERN_SIZE * p + 2 * ch;
                auto it = tracks_.find(word(at));
                if (it != tracks_.end()) {
                    // The column is copied, so patterns naming the same track do not share cells
                    // afterwards.
                    tune_.patterns[p].channels[ch] = it->second;
                } else if (played[p]) {
                    fail(at, "pattern " + std::to_string(p) + " channel " + std::to_string(ch) +
                                 " names track " + std::to_string(word(at)) +
                                 ", which is not stored");
                } // an unplayed pattern may name anything; it reads as empty
            }
        }
    }
};

} // namespace

ReadResult read_module(std::span<const std::uint8_t> bytes, const std::string& file_name) {
    return Reader(bytes, file_name).run();
}

} // namespace tunec
