// The live view's picture of a tune at a place in its song: the row cursor, each channel's notes
// in its colour, the level bars and the instrument names, checked against the notation the tune
// was written in.
#include "app/module_source.h"
#include "app/tune_reload.h"
#include "app/tune_view.h"
#include "music/song_seek.h"
#include "notation/compile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace md::app {
namespace {

// The image is stored row by row, IMAGE_PITCH apart, and the coordinates are not checked, so
// callers must stay inside it.
int pixel(const gfx::Image& image, int x, int y) {
    return image[y * gfx::IMAGE_PITCH + x];
}

// The right and bottom edges are exclusive: x1 and y1 themselves are not counted.
int count_in(const gfx::Image& image, int x0, int y0, int x1, int y1, int colour) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) n += pixel(image, x, y) == colour;
    return n;
}

TEST(TuneView, ShowsThePatternTheCursorTheLevelsAndTheNames) {
    const char* dir = std::getenv("MUSICDISK_SOURCE_DIR");
    const std::string path = std::string(dir ? dir : ".") + "/assets/tunes/03-glass-ocean.tune";
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    // The text is compiled twice: `written` keeps the notation's cells to check against, and
    // `source` becomes the module that is drawn.
    const notation::CompileResult written = notation::compile_notation(text.str(), path);
    std::string error;
    std::optional<ModuleSource> source = compile_module_source(path, text.str(), error);
    ASSERT_TRUE(source) << error;
    PlayingTune playing = bind_playing(std::move(*source));
    constexpr int ORDER = 2, ROW = 20;
    music::seek_to_row(*playing.block, ORDER, ROW);
    // One level per channel, with zeros at channels 0 and 5 so that empty bars are checked as well
    // as full ones.
    const music::LevelMeters levels = {0, 15, 3, 7, 1, 0, 12, 5, 9};

    gfx::Image screen{};
    draw_tune_view(screen, *playing.block, levels);

    for (int y = VIEW_ROLL_TOP; y <= VIEW_ROLL_BOTTOM; ++y)
        ASSERT_EQ(pixel(screen, ROW * VIEW_ROW_WIDTH, y), VIEW_CURSOR_COLOUR) << y;

    // The order list turns the place in the song into a pattern number, so the cells compared are
    // those of order entry 2.
    const notation::Pattern& pattern = written.tune.patterns[written.tune.order[ORDER]];
    const int roll_right = music::ROWS_PER_PATTERN * VIEW_ROW_WIDTH;
    for (int ch = 0; ch < 9; ++ch) {
        SCOPED_TRACE("channel " + std::to_string(ch));
        const std::uint8_t colour = view_channel_colour(ch);
        // Only notes 1 to 12 count; a cell with any other note value does not oblige the roll to
        // show the channel's colour.
        bool has_notes = false;
        for (const notation::Cell& c : pattern.channels[ch])
            has_notes |= !c.empty && c.note >= 1 && c.note <= 12;
        const int roll =
            count_in(screen, 0, VIEW_ROLL_TOP - 1, roll_right, VIEW_ROLL_BOTTOM + 2, colour);
        // Checked both ways: a channel without notes must leave no pixel of its colour in the
        // roll.
        EXPECT_EQ(roll > 0, has_notes) << roll;

        // A strip one pixel wide is counted, so the count is the bar's height: level 3 must give 3
        // * VIEW_LEVEL_STEP pixels, level 0 none.
        const int x = VIEW_LEVELS_LEFT + ch * VIEW_LEVEL_WIDTH;
        EXPECT_EQ(count_in(screen, x, 0, x + 1, VIEW_ROLL_BOTTOM + 1, colour),
                  levels[ch] * VIEW_LEVEL_STEP);

        const int y = VIEW_NAMES_TOP + ch * VIEW_NAME_LINE;
        int letters = 0;
        // Letter pixels may have any of three colours, so their counts are added up over the seven
        // pixel rows of the channel's line.
        for (int font_colour = 251; font_colour <= 253; ++font_colour)
            letters += count_in(screen, 12, y, 320, y + 7, font_colour);
        EXPECT_GT(letters, 30); // the channel number and a name of several letters
    }
}

} // namespace
} // namespace md::app
