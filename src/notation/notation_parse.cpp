// The notation reader: one pass over the lines, a small state for the block being read
// (an instrument or a pattern), then the whole-tune checks. It knows nothing of bytes.
#include "notation/notation_parse.h"

#include "notation/operator_fields.h"

#include <cctype>
#include <charconv>
#include <optional>

namespace md::notation {

// The length limit keeps the value at or below 999999, so the multiplication cannot overflow an
// int. Leading zeros are accepted, which cell fields such as 01 and 064 rely on, and an empty view
// gives nullopt, so callers may pass a missing word.
std::optional<int> parse_decimal(std::string_view s) {
    if (s.empty() || s.size() > 6) return std::nullopt;
    int value = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

namespace {

constexpr std::string_view NOTE_NAMES[12] = {"C-", "C#", "D-", "D#", "E-", "F-",
                                             "F#", "G-", "G#", "A-", "A#", "B-"};
// Used twice: run stops reading lines once this many errors exist, and error_at drops further
// ones, since a single line or the closing checks can report several. Warnings are not counted.
constexpr int MAX_ERRORS = 50;

// The words are views into the source text, not copies, so they are valid only as long as that
// text. Runs of white space count as one separator and no empty word is ever returned.
std::vector<std::string_view> split_words(std::string_view s) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
        std::size_t start = i;
        while (i < s.size() && !std::isspace(static_cast<unsigned char>(s[i]))) ++i;
        if (i > start) words.push_back(s.substr(start, i - start));
    }
    return words;
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

// Accepts both letter cases and returns -1 for other characters; callers that want capitals only
// must check for that themselves.
int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Removes a ';' comment that is not inside a quoted text.
std::string_view strip_comment(std::string_view line) {
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        // Inside quotes a backslash hides the next character, so an escaped quote does not end the
        // text. In "a\";b" ; note the first semicolon is kept and the line is cut at the second.
        if (quoted && line[i] == '\\') {
            ++i;
        } else if (line[i] == '"') {
            quoted = !quoted;
        } else if (!quoted && line[i] == ';') {
            return line.substr(0, i);
        }
    }
    return line;
}

class Parser {
  public:
    Parser(std::string_view text, const std::string& file) : text_(text), file_(file) {}

    ParseResult run() {
        std::size_t pos = 0;
        // The comparison includes the end of the text, so a last line without a newline and an
        // empty text are both handled. After the last line pos becomes size + 1, which ends the
        // loop.
        while (pos <= text_.size() && result_.errors.size() < MAX_ERRORS) {
            std::size_t end = text_.find('\n', pos);
            if (end == std::string_view::npos) end = text_.size();
            ++line_;
            std::string_view line = text_.substr(pos, end - pos);
            // Lets files with CRLF line ends read the same as those with LF.
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
            handle_line(trim(strip_comment(line)));
            pos = end + 1;
        }
        // A block is normally closed by the next directive; the last one has none, so it is closed
        // here, before the checks on the whole tune.
        finish_block();
        check_tune();
        // Moves the result out of the parser, so run can be called only once per Parser.
        return std::move(result_);
    }

  private:
    enum class Block { None, Instrument, Pattern };

    std::string_view text_;
    std::string file_;
    int line_ = 0;
    ParseResult result_;
    // Another name for the tune inside result_, so whatever is stored through it is what run
    // returns. A copied Parser would still refer to the first one's tune.
    Tune& tune_ = result_.tune;
    Block block_ = Block::None;
    // Zero-based slot of the instrument being read, or -1 when its opening line was refused. In
    // that case its lines are still checked for errors, but nothing is stored.
    int instrument_index_ = -1;
    // Cleared by start_instrument, set by the lines of the instrument and judged together in
    // finish_block.
    bool seen_modulator_ = false, seen_carrier_ = false, seen_registers_ = false;
    bool seen_feedback_ = false, seen_connection_ = false;
    // Starts below 0 so that row 0 passes the test for increasing order.
    int last_row_ = -1;
    // Lines are counted from 1, so 0 means the directive has not been met.
    int title_line_ = 0, author_line_ = 0;

    void error(const std::string& message) { error_at(line_, message); }
    void warn(const std::string& message) { result_.warnings.push_back({file_, line_, message}); }
    void error_at(int line, const std::string& message) {
        if (result_.errors.size() < MAX_ERRORS) result_.errors.push_back({file_, line, message});
    }

    void handle_line(std::string_view line) {
        if (line.empty()) return;
        // The line arrives trimmed and not empty, so there is at least one word and it starts at
        // the first character. That is why cutting head.size() characters below leaves exactly the
        // rest of the line.
        auto words = split_words(line);
        std::string_view head = words[0];
        // Each of the five directives closes the open block before anything else, even if the
        // directive itself turns out faulty. After a title, author or order line no block is open,
        // so rows or operator lines cannot continue an earlier one.
        if (head == "title" || head == "author") {
            finish_block();
            // Passes the raw rest of the line instead of the words, because splitting would lose
            // the spacing inside the quotes.
            read_text_directive(head, line.substr(head.size()));
        } else if (head == "instrument") {
            finish_block();
            start_instrument(line.substr(head.size()));
        } else if (head == "pattern") {
            finish_block();
            start_pattern(words);
        } else if (head == "order") {
            finish_block();
            read_order(words);
        } else if (block_ == Block::Instrument) {
            read_instrument_line(words);
        } else if (block_ == Block::Pattern) {
            read_row(line);
        } else {
            error("unexpected '" + std::string(head) +
                  "': expected title, author, instrument, pattern or order");
        }
    }

    // A double-quoted text with \" \\ and \xHH escapes; nothing may follow it.
    std::optional<std::string> read_quoted(std::string_view rest, const char* what) {
        rest = trim(rest);
        if (rest.size() < 2 || rest.front() != '"') {
            error(std::string(what) + " must be a text in double quotes");
            return std::nullopt;
        }
        std::string out;
        std::size_t i = 1;
        // Starts behind the opening quote and stops at the first unescaped one, since the escape
        // branch consumes the character after a backslash.
        for (; i < rest.size() && rest[i] != '"'; ++i) {
            char c = rest[i];
            // A backslash that ends the line has nothing to escape; it is taken as a plain
            // character and the missing closing quote is reported after the loop.
            if (c == '\\' && i + 1 < rest.size()) {
                char e = rest[++i];
                // Both digits must be present and valid: \x41 gives 4 * 16 + 1 = 65, the letter A,
                // and i then moves past them. Anything shorter ends up as an unknown escape.
                if (e == 'x' && i + 2 < rest.size() && hex_digit(rest[i + 1]) >= 0 &&
                    hex_digit(rest[i + 2]) >= 0) {
                    out += static_cast<char>(hex_digit(rest[i + 1]) * 16 + hex_digit(rest[i + 2]));
                    i += 2;
                } else if (e == '"' || e == '\\') {
                    out += e;
                } else {
                    error(std::string(what) + ": unknown escape '\\" + e + "'");
                    return std::nullopt;
                }
            } else if (static_cast<unsigned char>(c) < 0x20 ||
                       static_cast<unsigned char>(c) > 0x7E) {
                error(std::string(what) + ": only printable ASCII may stand unescaped");
                return std::nullopt;
            } else {
                out += c;
            }
        }
        if (i >= rest.size()) {
            error(std::string(what) + ": the closing double quote is missing");
            return std::nullopt;
        }
        if (!trim(rest.substr(i + 1)).empty()) {
            error(std::string(what) + ": unexpected text after the closing quote");
            return std::nullopt;
        }
        // Checks the decoded text, because \x00 can produce the byte even though a raw one is
        // refused above. In the zero-padded module fields a NUL would end the text early.
        if (out.find('\0') != std::string::npos) {
            error(std::string(what) + " may not contain a NUL byte");
            return std::nullopt;
        }
        return out;
    }

    void read_text_directive(std::string_view head, std::string_view rest) {
        bool is_title = head == "title";
        int& seen = is_title ? title_line_ : author_line_;
        if (seen != 0) {
            error(std::string(head) + " given twice (first on line " + std::to_string(seen) + ")");
            return;
        }
        // Noted before the text is read, so a faulty title still counts as given: check_tune will
        // not also call it missing, and a second one is a duplicate.
        seen = line_;
        auto text = read_quoted(rest, is_title ? "the title" : "the author");
        if (!text) return;
        // One byte of the field stays free for the zero that ends the text in the module.
        if (text->size() > TEXT_FIELD_SIZE - 1) {
            error(std::string(head) + " is " + std::to_string(text->size()) +
                  " characters long; at most " + std::to_string(TEXT_FIELD_SIZE - 1) + " fit");
            return;
        }
        (is_title ? tune_.title : tune_.author) = *text;
    }

    void start_instrument(std::string_view rest) {
        auto words = split_words(rest);
        // The block is opened before the heading is checked, so the lines below a faulty heading
        // are still read as instrument lines and not each reported as unexpected.
        block_ = Block::Instrument;
        instrument_index_ = -1;
        seen_modulator_ = seen_carrier_ = seen_registers_ = seen_feedback_ = seen_connection_ =
            false;
        auto number = words.empty() ? std::nullopt : parse_decimal(words[0]);
        if (!number || *number < 1 || *number > INSTRUMENT_SLOTS) {
            error("instrument needs a number 1.." + std::to_string(INSTRUMENT_SLOTS) +
                  " and a name in double quotes");
            return;
        }
        Instrument& ins = tune_.instruments[*number - 1];
        if (ins.defined) {
            error("instrument " + std::to_string(*number) + " defined twice (first on line " +
                  std::to_string(ins.line) + ")");
            return;
        }
        // With the leading space gone, the number stands at the front and cutting the length of
        // words[0] removes just that.
        rest = trim(rest);
        auto name = read_quoted(rest.substr(words[0].size()), "the instrument name");
        if (!name) return;
        if (name->size() > INSTRUMENT_NAME_SIZE) {
            error("the instrument name is " + std::to_string(name->size()) +
                  " characters long; at most " + std::to_string(INSTRUMENT_NAME_SIZE) + " fit");
            return;
        }
        // The slot is claimed only after every check has passed. A refused heading therefore
        // leaves it free for a later definition, and the stored line serves both the duplicate
        // message and finish_block.
        ins.defined = true;
        ins.name = *name;
        ins.line = line_;
        instrument_index_ = *number - 1;
    }

    // Reads "key value" pairs and bare flags of one operator line.
    void read_operator(const std::vector<std::string_view>& words, int first) {
        OperatorFields op;
        struct Field {
            const char* key;
            int* value;
            int max;
            bool required;
            bool seen = false;
        };
        // Each entry points at the member of op it fills, so one loop serves all keys. The last
        // value tells whether the key must appear; ksl and wave may be left out and then keep the
        // defaults of OperatorFields.
        Field fields[] = {{"mult", &op.mult, 15, true},       {"level", &op.level, 63, true},
                          {"ksl", &op.ksl, 3, false},         {"attack", &op.attack, 15, true},
                          {"decay", &op.decay, 15, true},     {"sustain", &op.sustain, 15, true},
                          {"release", &op.release, 15, true}, {"wave", &op.wave, 3, false}};
        struct Flag {
            const char* word;
            bool* value;
        };
        Flag flags[] = {{"tremolo", &op.tremolo},
                        {"vibrato", &op.vibrato},
                        {"hold", &op.hold},
                        {"ksr", &op.ksr}};
        std::string who(words[0]);
        // Starts behind the word modulator or carrier. Flags and keys may come in any order; a
        // flag takes one word, a key takes two.
        for (std::size_t i = 1; i < words.size(); ++i) {
            bool known = false;
            for (Flag& f : flags) {
                if (words[i] == f.word) {
                    *f.value = true;
                    known = true;
                }
            }
            for (Field& f : fields) {
                if (words[i] != f.key) continue;
                known = true;
                auto v = i + 1 < words.size() ? parse_decimal(words[i + 1]) : std::nullopt;
                if (f.seen) {
                    error(who + ": '" + f.key + "' given twice");
                } else if (!v || *v < 0 || *v > f.max) {
                    error(who + ": '" + f.key + "' needs a number 0.." + std::to_string(f.max));
                } else {
                    *f.value = *v;
                }
                // Set even when the number was refused, so the same key is not also reported as
                // missing. For "mult 1 level 20" the extra step skips the 1, and the loop goes on
                // at level.
                f.seen = true;
                ++i;
                break; // the value is taken: it is no key, and there may be no word left
            }
            if (!known) error(who + ": unknown field '" + std::string(words[i]) + "'");
        }
        for (const Field& f : fields) {
            if (f.required && !f.seen) error(who + ": '" + f.key + "' is missing");
        }
        // Encodes even when a field was refused, so the registers mean something only if no errors
        // were reported. The argument first selects which operator's registers are written.
        if (instrument_index_ >= 0) {
            encode_operator(op, tune_.instruments[instrument_index_].registers, first);
        }
    }

    void read_instrument_line(const std::vector<std::string_view>& words) {
        std::string_view head = words[0];
        // Null for an instrument whose heading was refused; the code below checks it before each
        // write and otherwise reports the same errors.
        Registers* regs =
            instrument_index_ >= 0 ? &tune_.instruments[instrument_index_].registers : nullptr;
        if (head == "modulator" || head == "carrier") {
            bool& seen = head == "modulator" ? seen_modulator_ : seen_carrier_;
            if (seen) error(std::string(head) + " given twice in one instrument");
            seen = true;
            read_operator(words, head == "modulator" ? MODULATOR_FIRST : CARRIER_FIRST);
        } else if (head == "feedback" || head == "connection") {
            read_channel_fields(words, regs);
        } else if (head == "registers") {
            // Set before the bytes are checked, so a faulty line does not make finish_block ask
            // for modulator and carrier lines as well.
            seen_registers_ = true;
            if (words.size() != INSTRUMENT_REGISTER_COUNT + 1) {
                error("registers needs exactly 11 two-digit hex bytes");
                return;
            }
            for (int i = 0; i < INSTRUMENT_REGISTER_COUNT; ++i) {
                std::string_view w = words[i + 1];
                if (w.size() != 2 || hex_digit(w[0]) < 0 || hex_digit(w[1]) < 0) {
                    error("registers: '" + std::string(w) + "' is not a two-digit hex byte");
                    return;
                }
                // Two digits make one byte: 3F is 3 * 16 + 15 = 63. Bytes are stored as they are
                // read, so those before a faulty one stay in place.
                if (regs)
                    (*regs)[i] = static_cast<std::uint8_t>(hex_digit(w[0]) * 16 + hex_digit(w[1]));
            }
        } else {
            error("unexpected '" + std::string(head) +
                  "' in an instrument: expected modulator, carrier, feedback, connection or "
                  "registers");
        }
    }

    void read_channel_fields(const std::vector<std::string_view>& words, Registers* regs) {
        // Walks in pairs, so "feedback 5 connection additive" may stand on one line or on two. A
        // missing last value becomes an empty view, which both branches refuse.
        for (std::size_t i = 0; i < words.size(); i += 2) {
            std::string_view key = words[i];
            std::string_view value = i + 1 < words.size() ? words[i + 1] : std::string_view();
            if (key == "feedback") {
                auto v = parse_decimal(value);
                if (seen_feedback_) error("feedback given twice in one instrument");
                seen_feedback_ = true;
                // Feedback occupies bits 1 to 3 of the shared register and connection bit 0. Each
                // branch keeps the other's bits, so their order does not matter: feedback 5 gives
                // 0x0A, and additive then makes it 0x0B.
                if (!v || *v < 0 || *v > 7) {
                    error("feedback needs a number 0..7");
                } else if (regs) {
                    (*regs)[FEEDBACK_CONNECTION] =
                        static_cast<std::uint8_t>(((*regs)[FEEDBACK_CONNECTION] & 1) | (*v << 1));
                }
            } else if (key == "connection") {
                if (seen_connection_) error("connection given twice in one instrument");
                seen_connection_ = true;
                if (value != "fm" && value != "additive") {
                    error("connection must be 'fm' or 'additive'");
                } else if (regs) {
                    (*regs)[FEEDBACK_CONNECTION] = static_cast<std::uint8_t>(
                        ((*regs)[FEEDBACK_CONNECTION] & 0x0E) | (value == "additive" ? 1 : 0));
                }
            } else {
                error("unexpected '" + std::string(key) + "': expected feedback or connection");
            }
        }
    }

    void start_pattern(const std::vector<std::string_view>& words) {
        block_ = Block::Pattern;
        last_row_ = -1;
        auto number = words.size() == 2 ? parse_decimal(words[1]) : std::nullopt;
        int expected = static_cast<int>(tune_.patterns.size());
        // A missing or wrong number is reported, but the pattern is still added so that its rows
        // can be checked. Later patterns are compared with their position, not with the number
        // written here.
        if (!number) {
            error("pattern needs its number");
        } else if (*number != expected) {
            error("pattern " + std::to_string(*number) +
                  " out of sequence: patterns are numbered " +
                  "0, 1, 2 ... in the order they are written, so this one must be " +
                  std::to_string(expected));
        }
        if (expected >= MAX_PATTERNS) {
            error("too many patterns: at most " + std::to_string(MAX_PATTERNS));
            // Without an open block, the rows that follow cannot be stored through patterns.back()
            // into the previous pattern.
            block_ = Block::None;
            return;
        }
        // From here on the last pattern is the one being read; rows the text leaves out keep their
        // default, empty cells.
        tune_.patterns.emplace_back();
        tune_.patterns.back().line = line_;
    }

    std::optional<Cell> read_cell(std::string_view text, int channel) {
        auto parts = split_words(text);
        std::string where = "channel " + std::to_string(channel);
        if (parts.size() != 3) {
            error(where + ": a cell is three fields (note, instrument, effect), e.g. 'C-4 01 0000' "
                          "or '... .. ....'");
            return std::nullopt;
        }
        std::string_view n = parts[0], i = parts[1], e = parts[2];
        Cell c;
        // Only a cell made entirely of dots is an empty row. "--- .. ...." goes on and becomes an
        // event whose fields are all zero, which is stored as an entry of its own and interrupts a
        // run of empty rows.
        if (n == "..." && i == ".." && e == "....") return c; // empty row
        c.empty = false;
        if (n.size() != 3) {
            error(where + ": note '" + std::string(n) + "' must be three characters, e.g. C#4");
            return std::nullopt;
        }
        // Note 0 means no note. The third character is judged separately below, so "..3" is an
        // event without a pitch that still carries octave 3.
        if ((n[0] == '.' && n[1] == '.') || (n[0] == '-' && n[1] == '-')) {
            c.note = 0;
        } else if (n[0] == '?' && n[1] >= 'D' && n[1] <= 'F') {
            // Note numbers 13..15, which name no pitch: a decompiled module may hold them.
            c.note = static_cast<std::uint8_t>(13 + (n[1] - 'D'));
            warn(where + ": note " + std::string(n.substr(0, 2)) +
                 " names no pitch: it plays as no note");
        } else {
            int found = -1;
            for (int k = 0; k < 12; ++k) {
                if (n.substr(0, 2) == NOTE_NAMES[k]) found = k;
            }
            if (found < 0) {
                error(where + ": unknown note '" + std::string(n.substr(0, 2)) +
                      "' (C- C# D- D# E- F- F# G- G# A- A# B-)");
                return std::nullopt;
            }
            // Shifted by one because 0 is taken: C- is stored as 1 and B- as 12.
            c.note = static_cast<std::uint8_t>(found + 1);
        }
        if (n[2] >= '0' && n[2] <= '7') {
            c.octave = static_cast<std::uint8_t>(n[2] - '0');
        } else if (c.note == 0 && (n[2] == '.' || n[2] == '-') && n[2] == n[0]) {
            // The third character has to repeat the first, so "..." and "---" pass while "..-" is
            // refused.
            c.octave = 0;
        } else {
            error(where + ": octave '" + std::string(1, n[2]) + "' must be 0..7");
            return std::nullopt;
        }
        if (i != "..") {
            // Exactly two digits are required, so instrument 1 is written 01.
            auto v = i.size() == 2 ? parse_decimal(i) : std::nullopt;
            if (!v || *v < 1 || *v > INSTRUMENT_SLOTS) {
                error(where + ": instrument '" + std::string(i) + "' must be 01..26 or ..");
                return std::nullopt;
            }
            // The text is read in a single pass, so an instrument has to be defined before the
            // first cell that uses it.
            if (!tune_.instruments[*v - 1].defined) {
                error(where + ": instrument " + std::to_string(*v) +
                      " is not defined above this line");
                return std::nullopt;
            }
            c.instrument = static_cast<std::uint8_t>(*v);
        }
        if (e != "....") {
            int fx = e.size() == 4 ? hex_digit(e[0]) : -1;
            auto p = e.size() == 4 ? parse_decimal(e.substr(1)) : std::nullopt;
            // hex_digit also takes small letters, so a to f are refused here to leave one spelling
            // for each effect. C064 is effect 12 with parameter 64.
            if (fx < 0 || (e[0] >= 'a' && e[0] <= 'f') || !p || *p > MAX_PARAMETER) {
                error(where + ": effect '" + std::string(e) +
                      "' must be one hex digit 0..F and a parameter 000..127, or ....");
                return std::nullopt;
            }
            c.effect = static_cast<std::uint8_t>(fx);
            c.parameter = static_cast<std::uint8_t>(*p);
            check_effect(c, where);
        }
        return c;
    }

    // Parameters that the module format holds but whose sound the player leaves undefined are
    // reported as warnings: a decoded module may carry them, a composer should not write them.
    void check_effect(const Cell& c, const std::string& where) {
        if (c.effect == 4 && c.parameter > 63) {
            warn(where + ": set volume (4) takes 0..63, not " + std::to_string(c.parameter));
        }
        if (c.effect == 3 && c.parameter > 99) {
            warn(where + ": operator levels (3) takes two digits 00..99, not " +
                 std::to_string(c.parameter));
        }
    }

    void read_row(std::string_view line) {
        // Splitting keeps empty fields: a row number and nine cells give ten fields. A bar at the
        // end of the line adds an eleventh, and the row is refused.
        std::vector<std::string_view> fields;
        std::size_t start = 0;
        for (;;) {
            std::size_t bar = line.find('|', start);
            fields.push_back(line.substr(start, bar == std::string_view::npos ? bar : bar - start));
            if (bar == std::string_view::npos) break;
            start = bar + 1;
        }
        auto row = parse_decimal(trim(fields[0]));
        if (!row || *row < 0 || *row >= ROWS_PER_PATTERN) {
            error("a row begins with its row number 0..63, then nine cells separated by '|'");
            return;
        }
        // Equality is refused too, so no row can be given twice; gaps between rows are allowed.
        if (*row <= last_row_) {
            error("row " + std::to_string(*row) + " after row " + std::to_string(last_row_) +
                  ": rows must be in increasing order");
            return;
        }
        // Recorded before the cells are counted, so a row with the wrong number of cells still
        // takes its place in the sequence.
        last_row_ = *row;
        if (fields.size() != CHANNEL_COUNT + 1) {
            error("row " + std::to_string(*row) + " has " + std::to_string(fields.size() - 1) +
                  " cells; every row has nine, one per channel, separated by '|'");
            return;
        }
        // Safe to call back() because the Pattern block stays open only after start_pattern has
        // added one.
        Pattern& p = tune_.patterns.back();
        p.row_lines[*row] = line_;
        for (int ch = 0; ch < CHANNEL_COUNT; ++ch) {
            // A refused cell stays empty and the other channels are still read, so one pass can
            // report several faults in a row.
            if (auto cell = read_cell(fields[ch + 1], ch)) p.channels[ch][*row] = *cell;
        }
    }

    // Several order lines add to one list. Only the first line's number is kept, and check_tune
    // uses it for entries that name no pattern.
    void read_order(const std::vector<std::string_view>& words) {
        if (tune_.order_line == 0) tune_.order_line = line_;
        if (words.size() < 2) error("order needs at least one pattern number");
        for (std::size_t i = 1; i < words.size(); ++i) {
            auto v = parse_decimal(words[i]);
            // Only the range can be checked here, since patterns may be written below the order;
            // check_tune looks at whether they exist.
            if (!v || *v < 0 || *v >= MAX_PATTERNS) {
                error("order: '" + std::string(words[i]) + "' is not a pattern number 0..254");
                continue;
            }
            if (tune_.order.size() == ORDER_SLOTS) {
                error("order: more than " + std::to_string(ORDER_SLOTS) + " entries");
                // Ends the line at the first entry that does not fit, where a bad number above is
                // merely skipped. Otherwise every remaining entry would repeat this error.
                return;
            }
            tune_.order.push_back(static_cast<std::uint8_t>(*v));
        }
    }

    void finish_block() {
        // An instrument refused at its heading has already been reported and is not judged again.
        if (block_ == Block::Instrument && instrument_index_ >= 0) {
            // Errors point to the instrument's heading, because line_ has already moved on to the
            // directive that closed the block.
            int line = tune_.instruments[instrument_index_].line;
            if (seen_registers_ &&
                (seen_modulator_ || seen_carrier_ || seen_feedback_ || seen_connection_)) {
                error_at(line, "an instrument is given either by registers or by its fields, "
                               "not both");
            } else if (!seen_registers_ && (!seen_modulator_ || !seen_carrier_)) {
                error_at(line, "instrument " + std::to_string(instrument_index_ + 1) +
                                   " needs a modulator and a carrier line (or registers)");
            }
        }
        block_ = Block::None;
    }

    void check_tune() {
        if (title_line_ == 0) error_at(0, "the title is missing");
        if (author_line_ == 0) error_at(0, "the author is missing");
        if (tune_.patterns.empty()) error_at(0, "there are no patterns");
        if (tune_.order.empty()) error_at(0, "the order list is missing");
        for (std::uint8_t p : tune_.order) {
            if (p >= tune_.patterns.size()) {
                error_at(tune_.order_line,
                         "order: pattern " + std::to_string(p) + " is not defined");
            }
        }
    }
};

} // namespace

ParseResult parse_notation(std::string_view text, const std::string& file_name) {
    // The parser only views the text, while the result holds its own strings, so the text need not
    // outlive this call.
    return Parser(text, file_name).run();
}

} // namespace md::notation
