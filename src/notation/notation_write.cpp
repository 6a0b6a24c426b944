// The notation writer.
#include "notation/notation_write.h"

#include "notation/operator_fields.h"

#include <cstdio>

namespace md::notation {
namespace {

// The spellings must match the table in notation_parse.cpp, or written notes could not be read
// back. Entry 0 belongs to note 1.
constexpr const char* NOTE_NAMES[12] = {"C-", "C#", "D-", "D#", "E-", "F-",
                                        "F#", "G-", "G#", "A-", "A#", "B-"};

// The reverse of read_quoted: quotes and backslashes get a backslash, and bytes outside printable
// ASCII become \xHH, since the reader refuses them unescaped.
std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (char ch : text) {
        // Without the unsigned type a byte such as 0x84 could be negative, and would then be
        // printed with more than two digits.
        auto c = static_cast<unsigned char>(ch);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += ch;
        } else if (c < 0x20 || c > 0x7E) {
            char buf[5];
            std::snprintf(buf, sizeof buf, "\\x%02X", c);
            out += buf;
        } else {
            out += ch;
        }
    }
    return out + "\"";
}

// The words here are the keys and flags that read_operator knows. Every numeric field is written,
// even those the reader treats as optional; flags appear only when set.
std::string operator_line(const char* who, const OperatorFields& op) {
    char buf[160];
    std::snprintf(buf, sizeof buf,
                  "  %-9s mult %2d  level %2d  ksl %d  attack %2d  decay %2d  sustain %2d  "
                  "release %2d  wave %d",
                  who, op.mult, op.level, op.ksl, op.attack, op.decay, op.sustain, op.release,
                  op.wave);
    std::string out = buf;
    if (op.hold) out += "  hold";
    if (op.ksr) out += "  ksr";
    if (op.vibrato) out += "  vibrato";
    if (op.tremolo) out += "  tremolo";
    return out + "\n";
}

std::string instrument_text(int number, const Instrument& ins) {
    std::string out = "instrument " + std::to_string(number) + " " + quoted(ins.name) + "\n";
    const Registers& r = ins.registers;
    // Registers that the named fields cannot express are written as raw bytes to keep them exact.
    // The two forms are never mixed, because the reader refuses an instrument that has both.
    if (!registers_fit_fields(r)) {
        out += "  registers";
        for (std::uint8_t b : r) {
            char buf[4];
            std::snprintf(buf, sizeof buf, " %02X", b);
            out += buf;
        }
        return out + "\n";
    }
    out += operator_line("modulator", decode_operator(r, MODULATOR_FIRST));
    out += operator_line("carrier", decode_operator(r, CARRIER_FIRST));
    // Undoes the packing of the shared register: 0x0B gives feedback 5 and additive.
    out += "  feedback " + std::to_string(r[FEEDBACK_CONNECTION] >> 1) + "  connection " +
           ((r[FEEDBACK_CONNECTION] & 1) ? "additive" : "fm") + "\n";
    return out;
}

} // namespace

std::string format_cell(const Cell& c) {
    if (c.empty) return "... .. ....";
    char buf[16];
    std::string note;
    // Note 10 with octave 4 becomes A-4; the next branch writes 14 with octave 4 as ?E4.
    if (c.note >= 1 && c.note <= 12) {
        note = std::string(NOTE_NAMES[c.note - 1]) + static_cast<char>('0' + c.octave);
    } else if (c.note >= 13 && c.note <= 15) {
        note = std::string("?") + "DEF"[c.note - 13] + static_cast<char>('0' + c.octave);
    } else if (c.octave != 0) {
        note = std::string("..") + static_cast<char>('0' + c.octave);
    } else {
        // All dots would read as an empty row, so an event without a note or anything else is
        // written with dashes.
        note = (c.instrument == 0 && c.effect == 0 && c.parameter == 0) ? "---" : "...";
    }
    std::string ins =
        c.instrument ? (c.instrument < 10 ? "0" : "") + std::to_string(c.instrument) : "..";
    // Dots stand only for effect 0 with parameter 0. Effect 0 with parameter 5 is written 0005,
    // and effect 12 with parameter 64 is written C064.
    if (c.effect == 0 && c.parameter == 0) {
        std::snprintf(buf, sizeof buf, "....");
    } else {
        std::snprintf(buf, sizeof buf, "%X%03d", c.effect, c.parameter);
    }
    return note + " " + ins + " " + buf;
}

std::string write_notation(const Tune& tune) {
    std::string out;
    out += "title  " + quoted(tune.title) + "\n";
    out += "author " + quoted(tune.author) + "\n\n";
    // Instruments come before the patterns because the reader accepts only those defined above a
    // cell. Undefined slots are skipped, but the others keep their numbers.
    for (int i = 0; i < INSTRUMENT_SLOTS; ++i) {
        if (tune.instruments[i].defined) out += instrument_text(i + 1, tune.instruments[i]) + "\n";
    }
    out += "order";
    for (std::size_t i = 0; i < tune.order.size(); ++i) {
        // Starts a new order line after every 16 entries; the reader joins them into one list
        // again.
        if (i > 0 && i % 16 == 0) out += "\norder";
        out += " " + std::to_string(tune.order[i]);
    }
    out += "\n";
    for (std::size_t p = 0; p < tune.patterns.size(); ++p) {
        out += "\npattern " + std::to_string(p) + "\n";
        // The leading semicolon makes this heading a comment to the reader.
        out += ";  | channel 0   | channel 1   | channel 2   | channel 3   | channel 4   "
               "| channel 5   | channel 6   | channel 7   | channel 8\n";
        // Writes all rows, including empty ones, so the row numbers always increase as read_row
        // demands.
        for (int row = 0; row < ROWS_PER_PATTERN; ++row) {
            char num[4];
            std::snprintf(num, sizeof num, "%02d", row);
            out += num;
            for (int ch = 0; ch < CHANNEL_COUNT; ++ch) {
                out += " | " + format_cell(tune.patterns[p].channels[ch][row]);
            }
            out += "\n";
        }
    }
    return out;
}

} // namespace md::notation
