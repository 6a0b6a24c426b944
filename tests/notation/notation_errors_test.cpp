// Broken sources are refused with the file, the line of the fault and a message that says what
// is wrong; every fault of a file is reported in one run.
#include "notation/compile.h"
#include "notation/tempo_mark.h"
#include "test_name.h"

#include <gtest/gtest.h>

namespace md::notation {
namespace {

const std::string HEADER = "title \"T\"\n"                                                      // 1
                           "author \"A\"\n"                                                     // 2
                           "instrument 1 \"I\"\n"                                               // 3
                           "  modulator mult 1 level 0 attack 15 decay 1 sustain 1 release 1\n" // 4
                           "  carrier mult 1 level 0 attack 15 decay 1 sustain 1 release 1\n"   // 5
                           "order 0\n"                                                          // 6
                           "pattern 0\n";                                                       // 7
// Eight empty cells that complete a row to nine after its first cell.
const std::string REST = " | ... .. .... | ... .. .... | ... .. .... | ... .. .... | ... .. .... "
                         "| ... .. .... | ... .. .... | ... .. ....";

// A line of 0 stands for a fault of the whole file, such as a missing title, which is printed
// without a line number. The message part only has to occur somewhere in the message.
struct BrokenCase {
    const char* what;
    std::string source;
    int line;
    const char* message_part;
};

class BrokenSource : public ::testing::TestWithParam<BrokenCase> {};

// Only the first error is compared, so a source may have further faults as long as the intended
// one is reported first. Many of the short sources rely on this: the one with a stray line also
// lacks an author, an order and patterns. The 35 passed to the compiler is the tick rate that the
// tempo mark 7035 has to match.
TEST_P(BrokenSource, IsRefusedWithItsLine) {
    const BrokenCase& c = GetParam();
    CompileResult r = compile_notation(c.source, "tunes/x.tune", 35);
    ASSERT_FALSE(r.errors.empty()) << c.what;
    EXPECT_TRUE(r.module.empty());
    const Diagnostic& d = r.errors[0];
    EXPECT_EQ(d.line, c.line) << format_diagnostic(d);
    EXPECT_NE(d.message.find(c.message_part), std::string::npos) << format_diagnostic(d);
    std::string printed = format_diagnostic(d);
    std::string prefix =
        c.line ? "tunes/x.tune:" + std::to_string(c.line) + ": error: " : "tunes/x.tune: error: ";
    // Searching backwards from position 0 can only match at the start, so this tests that the
    // printed text begins with the prefix.
    EXPECT_EQ(printed.rfind(prefix, 0), 0u) << printed;
}

// The argument carries the row number as well as the first cell, as in "00 | C-4 01 7035". The
// case with too few cells has to spell out its line instead.
std::string row(const std::string& first_cell) {
    return first_cell + REST + "\n";
}

// Objects in one source file are initialised in order of definition, so HEADER and REST must stay
// above this table, which reads them while it is built. Sources without HEADER count their lines
// from their own first one. Some faults show only once later lines are read but still point back:
// a missing pattern is reported at the order line, and a missing carrier at the line that opens
// the instrument.
const BrokenCase BROKEN[] = {
    {"unknown note", HEADER + row("00 | H-4 01 7035"), 8, "unknown note"},
    {"octave 8", HEADER + row("00 | C-8 01 7035"), 8, "octave"},
    {"instrument 27", HEADER + row("00 | C-4 27 7035"), 8, "instrument '27'"},
    {"instrument 00", HEADER + row("00 | C-4 00 7035"), 8, "instrument '00'"},
    {"undefined instrument", HEADER + row("00 | C-4 05 7035"), 8, "not defined"},
    {"parameter 128", HEADER + row("00 | C-4 01 7128"), 8, "parameter 000..127"},
    // A minus sign once went through as a parameter byte of 251 and more, which the player refuses.
    {"minus sign in a slide", HEADER + row("00 | C-4 01 2-05"), 8, "parameter 000..127"},
    {"minus sign in a speed", HEADER + row("00 | C-4 01 F-01"), 8, "parameter 000..127"},
    {"minus sign in a glide", HEADER + row("00 | C-4 01 8-80"), 8, "parameter 000..127"},
    {"lower-case effect", HEADER + row("00 | C-4 01 a035"), 8, "hex digit"},
    {"two-field cell", HEADER + row("00 | C-4 7035"), 8, "three fields"},
    {"eight cells", HEADER + "00 | C-4 01 7035 | ... .. ....\n", 8, "has 2 cells"},
    {"row 64", HEADER + row("64 | C-4 01 7035"), 8, "row number 0..63"},
    {"rows out of order", HEADER + row("05 | C-4 01 7035") + row("03 | C-4 01 ...."), 9,
     "increasing order"},
    {"pattern numbered out of sequence", HEADER + row("00 | C-4 01 7035") + "pattern 2\n", 9,
     "must be 1"},
    {"order names a missing pattern",
     "title \"T\"\nauthor \"A\"\norder 0 1\npattern 0\n" + row("00 | --- .. 7035"), 3,
     "pattern 1 is not defined"},
    {"title too long", "title \"ABCDEFGHIJKLMNOPQRSTUVWX\"\n", 1, "at most 23"},
    {"title twice", "title \"A\"\ntitle \"B\"\n", 2, "twice"},
    {"unterminated text", "title \"ABC\n", 1, "closing double quote"},
    {"instrument 0", "title \"T\"\ninstrument 0 \"X\"\n", 2, "1..26"},
    {"instrument defined twice", HEADER + "instrument 1 \"J\"\n", 8, "defined twice"},
    {"level 64",
     "title \"T\"\ninstrument 1 \"I\"\n  modulator mult 1 level 64 attack 1 decay 1 sustain 1 "
     "release 1\n",
     3, "'level' needs a number 0..63"},
    {"missing attack",
     "title \"T\"\ninstrument 1 \"I\"\n  carrier mult 1 level 4 decay 1 sustain 1 release 1\n", 3,
     "'attack' is missing"},
    {"field key at the end of the line without its number",
     "title \"T\"\ninstrument 1 \"I\"\n  carrier level 4 attack 1 decay 1 sustain 1 release 1 "
     "mult\n",
     3, "'mult' needs a number 0..15"},
    {"unknown operator field",
     "title \"T\"\ninstrument 1 \"I\"\n  carrier mult 1 levle 4 attack 1 decay 1 sustain 1 "
     "release 1\n",
     3, "unknown field 'levle'"},
    {"carrier missing",
     "title \"T\"\ninstrument 1 \"I\"\n  modulator mult 1 level 4 attack 1 decay 1 sustain 1 "
     "release 1\norder 0\n",
     2, "needs a modulator and a carrier"},
    {"feedback 8", "title \"T\"\ninstrument 1 \"I\"\n  feedback 8\n", 3, "feedback needs"},
    {"connection typo", "title \"T\"\ninstrument 1 \"I\"\n  connection am\n", 3, "'fm' or"},
    {"registers short", "title \"T\"\ninstrument 1 \"I\"\n  registers 00 01\n", 3, "exactly 11"},
    {"stray line", "title \"T\"\nbpm 120\n", 2, "unexpected 'bpm'"},
    {"order of 129 entries",
     "order" +
         [] {
             std::string s;
             for (int i = 0; i < 129; ++i) s += " 0";
             return s;
         }() +
         "\n",
     1, "more than 128"},
    {"no tempo mark", HEADER + row("00 | C-4 01 7006"), 0, "with 35 (7035) on a row"},
    {"wrong tempo mark", HEADER + row("00 | C-4 01 7070"), 8, "tempo mark 7070, but"},
    {"missing title", "author \"A\"\n", 0, "title is missing"},
};

// GoogleTest accepts only letters, digits and underscores in a parameter name and needs each name
// to be unique, so the descriptions are converted and must still differ afterwards.
INSTANTIATE_TEST_SUITE_P(Notation, BrokenSource, ::testing::ValuesIn(BROKEN),
                         [](const auto& info) { return test::test_name(info.param.what); });

// Bytes quoted from a source or a file name reach the terminal escaped, so a control sequence in a
// broken file cannot act on it.
TEST(NotationErrors, ControlBytesInAMessageArePrintedEscaped) {
    // The first cell's note field is an escape byte, "[" and "2". The first two characters are
    // read as the note and the third as the octave, so the message quotes just the escape byte and
    // the bracket. The file name carries a control byte of its own, to cover the prefix as well.
    CompileResult r = compile_notation(HEADER + row("00 | \x1b[2 01 7035"), "t\x07.tune", 35);
    ASSERT_FALSE(r.errors.empty());
    const std::string printed = format_diagnostic(r.errors[0]);
    EXPECT_EQ(printed.find('\x1b'), std::string::npos) << printed;
    EXPECT_EQ(printed.find('\x07'), std::string::npos) << printed;
    EXPECT_EQ(printed.rfind("t\\x07.tune:8: error: ", 0), 0u) << printed;
    EXPECT_NE(printed.find("unknown note '\\x1B['"), std::string::npos) << printed;
}

TEST(NotationErrors, ACommandLineTickRateIsATempoMarksParameter) {
    // Both ends of the accepted range, 32 and 127, are included; 31 and 128 below are the nearest
    // values outside it.
    for (const char* good : {"32", "35", "47", "70", "127"})
        EXPECT_TRUE(parse_tick_rate(good)) << good;
    // A leading zero does not switch to octal, which would give 29.
    EXPECT_EQ(parse_tick_rate("035"), 35);
    // The whole text must be digits: a sign, a leading blank or trailing letters refuse it, and so
    // does a number too long for an int.
    for (const char* bad : {"", "31", "128", "-5", "+35", "99999999999", "7035", "35x", " 35"})
        EXPECT_FALSE(parse_tick_rate(bad)) << bad;
}

// One fault per line, each of a different kind: octave, effect, stray line and instrument. Exactly
// four errors means that reading goes on after each fault and that none causes a follow-on error.
// In particular no missing tempo mark is reported, although the only 7035 stands in the refused
// first cell.
TEST(NotationErrors, EveryFaultOfAFileIsReported) {
    std::string source = HEADER + row("00 | C-9 01 7035") + row("01 | C-4 01 X000") + "  bogus\n" +
                         row("03 | C-4 31 ....");
    CompileResult r = compile_notation(source, "x.tune", 35);
    ASSERT_EQ(r.errors.size(), 4u);
    EXPECT_EQ(r.errors[0].line, 8);
    EXPECT_EQ(r.errors[1].line, 9);
    EXPECT_EQ(r.errors[2].line, 10);
    EXPECT_EQ(r.errors[3].line, 11);
}

} // namespace
} // namespace md::notation
