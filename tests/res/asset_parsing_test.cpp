// The baker's readers refuse malformed assets with a message naming the file and line: ASCII art
// (shape, legend), text files (length, character set, count) and palettes written as text.
#include "bake/ascii_art.h"
#include "bake/palette_text.h"
#include "bake/texts.h"

#include <gtest/gtest.h>

namespace bake {
namespace {

// The text is given the file name art.txt, so the tests can check the file and line in a message
// without a file on disk.
ArtFile art(const std::string& text, Diagnostics& diag) {
    return parse_ascii_art(source_text_from("art.txt", text), diag);
}

TEST(AsciiArt, ReadsBlocksThroughTheLegend) {
    Diagnostics diag;
    // '#' opens a comment on the first line, yet it is also a legend symbol and begins the art row
    // "##.", which must be read as pixels.
    ArtFile file = art("# a comment\nlegend . 0\nlegend # 252\nart DOT 3 2\n.#.\n##.\n", diag);
    // The streamed part is evaluated only when the assertion fails, so errors[0] is not touched
    // while the list is empty.
    ASSERT_TRUE(diag.ok()) << diag.errors[0];
    ASSERT_NE(file.find("DOT"), nullptr);
    const Image& image = file.find("DOT")->image;
    EXPECT_EQ(image.pixels, (std::vector<std::uint8_t>{0, 252, 0, 252, 252, 0}));
    // Lines are counted from 1 and include comments and legends: the art line is the fourth, so
    // its rows stand at 5 and 6. Later colour faults use these numbers to point at a row.
    EXPECT_EQ(image.row_lines, (std::vector<int>{5, 6}));
}

TEST(AsciiArt, RefusesMalformedBlocksAtTheirLine) {
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"legend . 0\nart A 3 2\n...\n....\n", "art.txt:4: row 1 of art 'A' is 4 symbols wide"},
        {"legend . 0\nart A 3 2\n...\n.x.\n", "art.txt:4: symbol 'x' at column 1 has no legend"},
        {"legend . 0\nart A 3 3\n...\n", "art 'A' ends after 1 of its 3 rows"},
        {"legend . 0\nlegend . 5\n", "art.txt:2: symbol '.' is given a colour twice"},
        {"legend . 300\n", "art.txt:1: expected `legend <symbol> <colour 0..255>`"},
        {"picture A 3 3\n", "art.txt:1: expected `legend"},
        {"legend . 0\nart A 1 1\n.\nart A 1 1\n.\n", "art.txt:4: art 'A' is drawn twice"},
    };
    for (const Case& c : cases) {
        Diagnostics diag;
        art(c.text, diag);
        EXPECT_TRUE(diag.mentions(c.message))
            << c.text << "\n got: " << (diag.ok() ? "nothing" : diag.errors[0]);
    }
}

TEST(Texts, TitlesAreCentredAndChecked) {
    Diagnostics diag;
    std::string nine;
    // The reader wants exactly nine titles, so a shorter text would fail on the count before the
    // centring could be checked.
    for (int i = 0; i < 9; ++i) nine += "TUNE " + std::to_string(i + 1) + "\n";
    auto titles = read_titles(source_text_from("t.txt", nine), diag);
    ASSERT_TRUE(diag.ok());
    ASSERT_EQ(titles.size(), 9u);
    // Six characters leave 13 of the 19 columns free. The odd space goes to the right: 6 before, 7
    // after.
    EXPECT_EQ(titles[0], std::string(6, ' ') + "TUNE 1" + std::string(7, ' '));
}

TEST(Texts, RefuseWhatDoesNotFitOrHasNoGlyph) {
    struct Case {
        const char* what;
        std::string text;
        const char* message;
    };
    auto titles = [](const std::string& first) {
        std::string t = first + "\n";
        for (int i = 1; i < 9; ++i) t += "OK\n";
        return t;
    };
    // Columns here count from 1, unlike those in ASCII art: the ':' of "TIME: NOW" is at column 5.
    // The scroll text is measured after joining, so SHORT and TEXT make 5 + 1 + 4 = 10 characters,
    // 1887 short of 1897.
    const Case cases[] = {
        {"title", titles("A TITLE OF TWENTY CH"),
         "t.txt:1: the title is 20 characters, at most 19"},
        {"title", titles("TIME: NOW"), "t.txt:1: character ':' at column 5 is not in the font's"},
        {"title", titles("lower"), "t.txt:1: character 'l' at column 1"},
        {"title", "ONE\nTWO\n", "t.txt:2: there are 2 titles, the menu has exactly 9"},
        {"slogan", "ONE\nTWO\nTHREE\n", "t.txt:1: a slogan has 3 lines, it must have exactly 2"},
        {"slogan", "THIS LINE HAS THIRTY-TWO LETTERS\nB\n",
         "t.txt:1: the slogan line is 32 characters, at most 31"},
        {"slogan", "A\nB\n", "there are 1 slogans, there must be exactly 12"},
        {"scroll", "WHY?\n", "t.txt:1: character '?' at column 4 is not in the scroll text's"},
        {"scroll", "SHORT\nTEXT\n", "t.txt:2: the scroll text is 10 characters, 1887 too few"},
        {"line", "ONE\nTWO\n", "t.txt:2: this file holds one line of text only"},
        {"line", "# nothing\n", "this file holds no line of text"},
        {"line", "FORTY CHARACTERS ARE FAR TOO MANY HERE!!", "is 40 characters, at most 35"},
    };
    for (const Case& c : cases) {
        Diagnostics diag;
        SourceText text = source_text_from("t.txt", c.text);
        // A std::string makes the comparisons below compare characters. Two const char pointers
        // would be compared by address.
        std::string what = c.what;
        if (what == "title") read_titles(text, diag);
        if (what == "slogan") read_slogans(text, diag);
        if (what == "scroll") read_scroll_text(text, diag);
        if (what == "line") read_one_line(text, SIGN_OFF_LENGTH, diag);
        EXPECT_TRUE(diag.mentions(c.message))
            << c.what << ": " << c.text << "\n got: " << (diag.ok() ? "nothing" : diag.errors[0]);
    }
}

TEST(Texts, ScrollTextJoinsTrimmedLinesWithOneSpace) {
    Diagnostics diag;
    std::string text =
        read_scroll_text(source_text_from("s.txt", "# head\n  HELLO  \n\nWORLD\n"), diag);
    // Comment and blank lines add neither text nor a second space. Eleven characters are far too
    // few for a real scroll text, but the reader still returns what it joined, so diag is left
    // unchecked here.
    EXPECT_EQ(text, "HELLO WORLD");
}

TEST(Texts, PackedTablesFollowTheirLayouts) {
    std::vector<std::string> titles(9, std::string(19, 'X'));
    std::vector<std::uint8_t> table = title_table_bytes(titles);
    // Two bytes for the count, then nine records of a two-byte screen offset, 19 characters and a
    // NUL: 2 + 9 * 22 = 200.
    ASSERT_EQ(table.size(), 200u);
    EXPECT_EQ(table[0] | table[1] << 8, 9);
    EXPECT_EQ(table[2] | table[3] << 8, 18605); // row 58, column 45
    EXPECT_EQ(table[23], 0);                    // the first title's NUL
    // The second record begins at 2 + 22 = 24. Titles are 15 rows apart, so this one is at row 73,
    // column 41: 73 * 320 + 41 = 23401.
    EXPECT_EQ(table[24] | table[25] << 8, 23401);

    std::vector<std::uint8_t> sign_off = sign_off_bytes("BYE");
    // A newline, the text padded with spaces to 35 characters, then \n\r$ and a NUL: 1 + 35 + 3 +
    // 1 = 40. The space checked before the closing newline is the last of that padding.
    ASSERT_EQ(sign_off.size(), 40u);
    EXPECT_EQ(std::string(sign_off.begin(), sign_off.begin() + 4), "\nBYE");
    EXPECT_EQ(std::string(sign_off.end() - 5, sign_off.end() - 1), " \n\r$");
    EXPECT_EQ(sign_off.back(), 0);
}

TEST(PaletteText, ReadsColoursRampsAndNames) {
    Diagnostics diag;
    PaletteText p = parse_palette_text(
        source_text_from("p.txt", "0-4 0 0 0 8 4 40\n7 63 62 61\nramp dark 0-4\n"), diag);
    ASSERT_TRUE(diag.ok()) << diag.errors[0];
    // A range with two colours is blended from the first to the second. Entry 2 is halfway from 0
    // to 4, so it gets half of (8, 4, 40).
    EXPECT_EQ(p.colours[2], (Rgb{4, 2, 20}));
    EXPECT_EQ(p.colours[4], (Rgb{8, 4, 40}));
    EXPECT_EQ(p.colours[7], (Rgb{63, 62, 61}));
    NamedRamp r = p.ramp("dark", {}, diag);
    EXPECT_EQ(r.first, 0);
    EXPECT_EQ(r.last, 4);
    // The second argument is the place that asks for the ramp. A missing name is reported there,
    // not at a line of the palette file.
    p.ramp("bright", {"gen.cpp", 9}, diag);
    EXPECT_TRUE(diag.mentions("gen.cpp:9: the palette p.txt names no ramp 'bright'"));
}

TEST(PaletteText, RefusesComponentsAndEntriesOutOfRange) {
    // In turn: a component above 63, an entry above 255, a range running backwards, a colour with
    // two components, and a ramp ending past the last entry.
    const char* cases[] = {"3 64 0 0\n", "250-256 1 1 1\n", "5-2 1 1 1\n", "7 1 1\n",
                           "ramp x 9-300\n"};
    for (const char* text : cases) {
        Diagnostics diag;
        parse_palette_text(source_text_from("p.txt", text), diag);
        EXPECT_TRUE(diag.mentions("p.txt:1: expected")) << text;
    }
    Diagnostics diag;
    // Entry 9 is already covered by the range 0-9, so ranges and single entries count alike as
    // setting an entry.
    parse_palette_text(source_text_from("p.txt", "0-9 1 1 1\n9 2 2 2\n"), diag);
    EXPECT_TRUE(diag.mentions("p.txt:2: entry 9 is set twice"));
}

} // namespace
} // namespace bake
