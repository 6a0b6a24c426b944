/*
 * Repaints the whole picture from the block's state on each call and keeps nothing of the tune
 * between calls. The pattern's notes are walked twice: once over all channels to fit a common
 * pitch scale, then channel by channel to draw the bars. What is drawn later covers what is there,
 * so the order is grid, bars, cursor. Pixels are colour indices, which look right only with this
 * view's own palette loaded.
 */
#include "app/tune_view.h"

#include "gfx/text.h"
#include "music/module.h"
#include "res/resources.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

namespace md::app {
namespace {

constexpr std::uint8_t GRID_COLOUR = 10;
constexpr std::uint8_t BACKGROUND = 0;
constexpr int ROWS = music::ROWS_PER_PATTERN;

// Fills a rectangle whose right and bottom edges are excluded. It is clipped to the screen, so
// callers may pass coordinates outside it, and an empty rectangle draws nothing.
void fill(gfx::ImageView screen, int x0, int y0, int x1, int y1, std::uint8_t colour) {
    x0 = std::max(x0, 0), y0 = std::max(y0, 0);
    x1 = std::min(x1, platform::SCREEN_WIDTH), y1 = std::min(y1, platform::SCREEN_HEIGHT);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) screen[y * gfx::IMAGE_PITCH + x] = colour;
}

// Draws `s` (cut to the screen's width) in the text font.
void text(gfx::ImageView screen, int x, int y, const char* s) {
    static const gfx::Image blank{};
    static const gfx::Font font{
        std::span<const std::uint8_t, gfx::GLYPH_MAP_BYTES>(res::GLYPH_MAP),
        std::span<const std::uint8_t, gfx::GLYPH_SET_BYTES>(res::TEXT_FONT)};
    // Zeroed, and filled to 63 characters at most, so the text stays terminated however long `s`
    // is.
    char fitted[64] = {};
    const std::size_t room =
        static_cast<std::size_t>((platform::SCREEN_WIDTH - x) / gfx::TEXT_GLYPH_WIDTH);
    for (std::size_t i = 0; s[i] != 0 && i < room && i + 1 < sizeof fitted; ++i) fitted[i] = s[i];
    gfx::draw_text(screen, blank, font, reinterpret_cast<const std::uint8_t*>(fitted),
                   static_cast<std::uint16_t>(y * gfx::IMAGE_PITCH + x));
}

// "N NAME": channel ch and the name of instrument n (1..26), "-" for none, in capitals (the
// font has no small letters).
void channel_line(char (&out)[40], const music::Module& m, int ch, int n) {
    std::snprintf(out, sizeof out, "%d ", ch);
    // Channel numbers have one digit, so the number and its space take exactly two characters.
    std::size_t len = 2;
    if (n < 1 || n > static_cast<int>(music::INSTRUMENT_SLOTS)) {
        out[len++] = '-';
    } else {
        const std::size_t at = music::INSTRUMENT_TABLE_OFFSET +
                               static_cast<std::size_t>(n - 1) * music::INSTRUMENT_RECORD_SIZE;
        // A name that fills its whole field has no ending zero, so the field's size stops the loop
        // as well.
        for (std::size_t i = 0; i < music::INSTRUMENT_NAME_SIZE && m.bytes[at + i] != 0; ++i)
            out[len++] = static_cast<char>(std::toupper(m.bytes[at + i]));
    }
    out[len] = 0;
}

// Calls f(row, pitch) for each note of channel ch's column of pattern p, pitch in semitones
// from C-0.
template <typename F> void for_each_note(const music::TuneBlock& block, int p, int ch, F f) {
    const music::Module& m = block.module;
    music::Position at = block.state.track_positions[music::pattern_track(m, p, ch)];
    for (int row = 0; row < ROWS;) {
        const music::TrackEntry e = music::decode_event(m, at);
        at += e.length;
        if (e.is_run) {
            // A run counts as one row at least, so the loop moves on even when the stored length
            // is zero.
            row += std::max<int>(e.run_rows, 1);
            continue;
        }
        // Other note values take up a row without a call. Note 1 is C, hence the minus one: octave
        // 3, note 5 gives 36 + 5 - 1 = 40.
        if (e.event.note >= 1 && e.event.note <= music::NOTE_MAX)
            f(row, e.event.octave * 12 + e.event.note - 1);
        ++row;
    }
}

// The roll's pitch lines: the pattern's lowest note at the bottom, `step` pixels a semitone so
// that its highest fits (one pixel a semitone at the least, six at the most).
struct PitchScale {
    int low = 0, step = 1;
    // Aims at the middle of the pitch's band: with low 40 and step 6, pitch 45 lies at 105 - 30 -
    // 3 = 72.
    int y(int pitch) const { return VIEW_ROLL_BOTTOM - (pitch - low) * step - step / 2; }
};

PitchScale fit_pitches(const music::TuneBlock& block, int p) {
    // The limits start crossed, so the first note sets both; if they are still crossed afterwards,
    // the pattern has no notes and the default scale serves.
    int low = 96, high = -1;
    for (int ch = 0; ch < static_cast<int>(music::CHANNEL_COUNT); ++ch)
        for_each_note(block, p, ch, [&](int, int pitch) {
            low = std::min(low, pitch);
            high = std::max(high, pitch);
        });
    if (high < low) return {};
    const int lines = VIEW_ROLL_BOTTOM - VIEW_ROLL_TOP;
    // The roll has 95 lines to share out: pitches 40 to 63 are 24 semitones and get 95 / 24 = 3
    // pixels each, while a span of 10 would get 9 and is held to 6.
    return {low, std::clamp(lines / (high - low + 1), 1, 6)};
}

// The notes of one channel's column of pattern `p`, as bars from each note start to the next.
void draw_column(gfx::ImageView screen, const music::TuneBlock& block, int p, int ch,
                 const PitchScale& scale) {
    // A row of -1 means no note has come yet, so the first call to bar_to draws nothing.
    int note_row = -1, y = 0;
    auto bar_to = [&](int row) {
        // Ends one pixel short of the next note, so repeated notes of one pitch stay apart: a note
        // from row 4 to row 8 covers x 16 to 30.
        if (note_row >= 0)
            fill(screen, note_row * VIEW_ROW_WIDTH, y - 1, row * VIEW_ROW_WIDTH - 1, y + 1,
                 view_channel_colour(ch));
    };
    for_each_note(block, p, ch, [&](int row, int pitch) {
        bar_to(row);
        note_row = row, y = scale.y(pitch);
    });
    // No later note closes the last bar, so it is drawn to the end of the pattern.
    bar_to(ROWS);
}

} // namespace

gfx::Palette tune_view_palette() {
    // Entries not set below stay zero, which is black; the background's is one of them. Each entry
    // is three bytes, red, green and blue, from 0 to 63 as the VGA DAC takes them.
    gfx::Palette p{};
    const std::uint8_t channels[9][3] = {{63, 20, 20}, {63, 45, 10}, {60, 60, 15},
                                         {20, 60, 20}, {15, 55, 55}, {20, 35, 63},
                                         {45, 25, 63}, {63, 25, 55}, {50, 50, 50}};
    for (int ch = 0; ch < 9; ++ch) std::memcpy(&p[3 * view_channel_colour(ch)], channels[ch], 3);
    const std::uint8_t grid[3] = {12, 12, 16}, cursor[3] = {63, 63, 63};
    std::memcpy(&p[3 * GRID_COLOUR], grid, 3);
    std::memcpy(&p[3 * VIEW_CURSOR_COLOUR], cursor, 3);
    const std::uint8_t font[3][3] = {{63, 63, 63}, {48, 48, 52}, {8, 8, 12}}; // 251..253
    std::memcpy(&p[3 * 251], font, sizeof font);
    return p;
}

void draw_tune_view(gfx::ImageView screen, const music::TuneBlock& block,
                    const music::LevelMeters& levels) {
    std::fill(screen.begin(), screen.end(), BACKGROUND);
    const music::PlayerState& s = block.state;
    const music::Module& m = block.module;
    // With no module there is no order list to look up, so the screen is left cleared.
    if (m.bytes.empty()) return;
    const int pattern = music::order_pattern(m, s.order_index);
    char header[64];
    std::snprintf(header, sizeof header, "ORDER %d/%d PATTERN %d ROW %d SPEED %d", s.order_index,
                  music::song_length(m), pattern, s.row_index, s.speed);
    text(screen, 0, 1, header);

    for (int row = 0; row <= ROWS; row += 16) {
        // The line at the pattern's end would fall just right of the roll, so it is pulled back
        // onto the last column.
        const int x = std::min(row * VIEW_ROW_WIDTH, ROWS * VIEW_ROW_WIDTH - 1);
        fill(screen, x, VIEW_ROLL_TOP, x + 1, VIEW_ROLL_BOTTOM + 1, GRID_COLOUR);
    }
    const PitchScale scale = fit_pitches(block, pattern);
    for (int ch = 0; ch < static_cast<int>(music::CHANNEL_COUNT); ++ch)
        draw_column(screen, block, pattern, ch, scale);
    const int cursor = s.row_index * VIEW_ROW_WIDTH;
    fill(screen, cursor, VIEW_ROLL_TOP, cursor + 1, VIEW_ROLL_BOTTOM + 1, VIEW_CURSOR_COLOUR);

    for (int ch = 0; ch < static_cast<int>(music::CHANNEL_COUNT); ++ch) {
        const int x = VIEW_LEVELS_LEFT + ch * VIEW_LEVEL_WIDTH;
        // Levels above 15 are capped, which keeps the tallest bar at 90 pixels, inside the roll's
        // height. Level 5 gives 30 pixels, from y 76 to 105.
        const int height = std::min<int>(levels[ch], 15) * VIEW_LEVEL_STEP;
        fill(screen, x, VIEW_ROLL_BOTTOM + 1 - height, x + VIEW_LEVEL_WIDTH - 1,
             VIEW_ROLL_BOTTOM + 1, view_channel_colour(ch));
        const int y = VIEW_NAMES_TOP + ch * VIEW_NAME_LINE;
        // This patch of the channel's colour is the key that ties its name to its bars.
        fill(screen, 2, y, 8, y + gfx::TEXT_GLYPH_HEIGHT, view_channel_colour(ch));
        char line[40];
        channel_line(line, m, ch, s.channels[ch].instrument);
        text(screen, 12, y, line);
    }
}

} // namespace md::app
