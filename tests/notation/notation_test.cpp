// The notation reader on sound sources: fields become the right register bits, cells the right
// events, unwritten rows stay empty, and an event with nothing in it is not an empty row.
#include "notation/compile.h"
#include "notation/notation_parse.h"

#include <gtest/gtest.h>

namespace md::notation {
namespace {

// Feeds notation text to the reader and compares the resulting tune with hand-worked values. Tests
// that need cells take their instruments from source_with_rows and differ in the pattern rows they
// append, while the comment test writes a whole source of its own. Written rows here have nine
// cells: EMPTY8 fills the eight after the first, and dropping its first 14 characters, one cell,
// leaves seven for rows with two written cells.
const std::string EMPTY8 = " | ... .. .... | ... .. .... | ... .. .... | ... .. .... | ... .. .... "
                           "| ... .. .... | ... .. .... | ... .. ....";

std::string source_with_rows(const std::string& rows) {
    return "title \"T\"\nauthor \"A\"\n"
           "instrument 2 \"ALL BITS\"\n"
           "  modulator mult 2 level 30 ksl 1 attack 15 decay 2 sustain 4 release 6 wave 1 "
           "hold vibrato tremolo ksr\n"
           "  carrier release 9 sustain 3 decay 7 attack 12 level 5 mult 15 ksl 3 wave 3\n"
           "  feedback 6 connection additive\n"
           "instrument 26 \"RAW\"\n"
           "  registers 01 02 03 04 05 06 07 08 09 0A 0B\n"
           "order 0\npattern 0\n" +
           rows;
}

TEST(Notation, OperatorFieldsPackIntoTheirRegisterBits) {
    ParseResult r = parse_notation(source_with_rows("00 | C-4 02 ...." + EMPTY8 + "\n"), "t");
    ASSERT_TRUE(r.errors.empty()) << format_diagnostic(r.errors[0]);
    const Registers& regs = r.tune.instruments[1].registers;
    // The first byte is the four flags, 0xF0, over mult 2. The second is ksl 1 as 0x40 plus level
    // 30 as 0x1E, and the last is feedback 6 shifted left once plus 1 for additive, 0x0D.
    Registers expected = {0xF2, 0x5E, 0xF2, 0x46, 0x01, 0x0F, 0xC5, 0xC7, 0x39, 0x03, 0x0D};
    EXPECT_EQ(regs, expected);
    EXPECT_EQ(r.tune.instruments[1].name, "ALL BITS");
    Registers raw = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    EXPECT_EQ(r.tune.instruments[25].registers, raw);
    EXPECT_FALSE(r.tune.instruments[0].defined);
}

TEST(Notation, CellsBecomeEventsAndUnwrittenRowsStayEmpty) {
    std::string rows = "00 | C#4 02 B127 | B-7 26 0037" + EMPTY8.substr(14) + "\n" +
                       "5  | --- .. .... | ..3 .. 4000" + EMPTY8.substr(14) + "\n" +
                       "63 | ... 02 .... | ... .. ...." + EMPTY8.substr(14) + "\n";
    ParseResult r = parse_notation(source_with_rows(rows), "t");
    ASSERT_TRUE(r.errors.empty()) << format_diagnostic(r.errors[0]);
    const Pattern& p = r.tune.patterns.at(0);
    // The effect digit is hexadecimal but its parameter is decimal: B127 gives 0xB and 127. Notes
    // count from C as 1, so C# is 2 and B is 12.
    EXPECT_EQ(p.channels[0][0], (Cell{false, 2, 4, 2, 0xB, 127}));
    EXPECT_EQ(p.channels[1][0], (Cell{false, 12, 7, 26, 0, 37}));
    EXPECT_EQ(p.channels[0][5], (Cell{false, 0, 0, 0, 0, 0})); // an event, not a run
    // An octave may stand without a note, and 4000 splits into effect 4 with parameter 0.
    EXPECT_EQ(p.channels[1][5], (Cell{false, 0, 3, 0, 4, 0}));
    EXPECT_EQ(p.channels[0][63], (Cell{false, 0, 0, 2, 0, 0}));
    EXPECT_TRUE(p.channels[1][63].empty);
    for (int row : {1, 2, 3, 4, 6, 62}) {
        for (int ch = 0; ch < CHANNEL_COUNT; ++ch) EXPECT_TRUE(p.channels[ch][row].empty);
    }
}

TEST(Notation, CommentsBlankLinesAndQuotedTextsAreRead) {
    std::string text = "; header comment\n\n"
                       "title \"SEMI;COLON \\\"Q\\\" \\x7E\"   ; trailing comment\n"
                       "author \"X\"\r\n"
                       "instrument 1 \"\"\n"
                       "  modulator mult 1 level 0 attack 1 decay 1 sustain 1 release 1\n"
                       "  carrier mult 1 level 0 attack 1 decay 1 sustain 1 release 1\n"
                       "order 0 0\norder 0\npattern 0\n";
    ParseResult r = parse_notation(text, "t");
    ASSERT_TRUE(r.errors.empty()) << format_diagnostic(r.errors[0]);
    EXPECT_EQ(r.tune.title, "SEMI;COLON \"Q\" ~");
    EXPECT_EQ(r.tune.author, "X");
    // A second order line appends to the first: two entries plus one give three.
    EXPECT_EQ(r.tune.order, (std::vector<std::uint8_t>{0, 0, 0}));
    EXPECT_TRUE(r.tune.instruments[0].defined);
    // feedback and connection default to 0 and fm
    EXPECT_EQ(r.tune.instruments[0].registers[10], 0);
}

TEST(Notation, UndefinedSoundingParametersWarnButCompile) {
    std::string rows = "00 | C-4 02 4064 | C-4 02 3100" + EMPTY8.substr(14) + "\n";
    CompileResult r = compile_notation(source_with_rows(rows), "w.tune");
    EXPECT_TRUE(r.errors.empty());
    EXPECT_FALSE(r.module.empty());
    // Must stop the test on a wrong count, since the lines below index both warnings.
    ASSERT_EQ(r.warnings.size(), 2u);
    EXPECT_EQ(r.warnings[0].line, 11);
    EXPECT_NE(r.warnings[0].message.find("set volume"), std::string::npos);
    EXPECT_NE(r.warnings[1].message.find("operator levels"), std::string::npos);
}

} // namespace
} // namespace md::notation
