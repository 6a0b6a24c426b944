// Piano-roll drawing.
#include "piano_roll.h"

#include "play_order.h"

#include <algorithm>

namespace tunec {
namespace {

// Draws a tune as a picture with time running right in ticks and one lane per channel, stacked
// downwards. play_through supplies the rows in the order they sound, with their start ticks and
// speeds. render_piano_roll goes over them once to size the lanes, which fixes the image height,
// and then paints. Later fills overwrite earlier ones, so the grid and the repeat line must come
// before the note bars and effect marks.
constexpr int TOP_STRIP = 12;   // second marks
constexpr int LANE_MARGIN = 4;  // above and below a lane's notes
constexpr int EFFECT_STRIP = 5; // effect marks at a lane's foot
constexpr int MIN_LANE_SEMITONES = 12;

// Channel colours: nine clearly different hues.
constexpr std::uint8_t CHANNEL_COLOURS[CHANNEL_COUNT][3] = {
    {255, 90, 90},  {255, 170, 60},  {240, 230, 80},  {120, 230, 90}, {70, 220, 200},
    {80, 160, 255}, {160, 120, 255}, {240, 110, 220}, {200, 200, 200}};

// Effect mark colours for effects 0..15 (10..15 do nothing and share grey).
constexpr std::uint8_t EFFECT_COLOURS[16][3] = {
    {255, 255, 255}, {255, 60, 60},   {60, 120, 255},  {255, 160, 0},
    {0, 220, 120},   {255, 0, 255},   {0, 255, 255},   {255, 255, 0},
    {160, 80, 255},  {255, 128, 160}, {110, 110, 110}, {110, 110, 110},
    {110, 110, 110}, {110, 110, 110}, {110, 110, 110}, {110, 110, 110}};

// Fills half-open rectangles, x1 and y1 excluded, clipped to the image, so callers may pass edges
// outside it. A scale of 256 is full colour and 128 half. It refers to the image rather than
// owning it.
struct Canvas {
    RgbImage& img;
    void fill(int x0, int y0, int x1, int y1, const std::uint8_t* rgb, int scale = 256) {
        x0 = std::max(x0, 0), y0 = std::max(y0, 0);
        x1 = std::min(x1, img.width), y1 = std::min(y1, img.height);
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                std::uint8_t* p = &img.pixels[(static_cast<std::size_t>(y) * img.width + x) * 3];
                for (int k = 0; k < 3; ++k) p[k] = static_cast<std::uint8_t>(rgb[k] * scale / 256);
            }
        }
    }
};

// Meaningful for pitched cells only: octave 4, note 1 gives 48.
int semitone(const Cell& c) {
    return c.octave * 12 + c.note - 1;
}

// Notes 13..15 name no pitch and play as no note: they get no bar.
bool pitched(const Cell& c) {
    return !c.empty && c.note >= 1 && c.note <= 12;
}

// A pitched cell with effect 8 opens no bar, so the one already sounding runs on at its old pitch.
bool starts_note(const Cell& c) {
    return pitched(c) && c.effect != 8;
}

// The channel volume after an event's volume effect: set (4), or slid by effect 9 (sub-commands
// 2 and 3 on every tick of the row, 4 and 5 once).
int volume_after(const Cell& c, int volume, int speed) {
    if (c.effect == 4) return std::min<int>(c.parameter, 63);
    if (c.effect != 9) return volume;
    // The decimal digits are sub-command and amount: at speed 6, parameter 23 adds 3 * 6 = 18 and
    // 33 takes 18 away, while 43 adds just 3. Other sub-commands leave the volume alone.
    int t = c.parameter / 10, u = c.parameter % 10;
    int step = (t == 2 || t == 3) ? u * speed : (t == 4 || t == 5) ? u : 0;
    if (t == 3 || t == 5) step = -step;
    return std::clamp(volume + step, 0, 63);
}

} // namespace

std::array<std::uint8_t, 3> effect_colour(int effect) {
    const std::uint8_t* c = EFFECT_COLOURS[effect & 15];
    return {c[0], c[1], c[2]};
}

RgbImage render_piano_roll(const Tune& tune, const PianoRollLayout& layout) {
    PlayThrough play = play_through(tune);

    // Each lane spans the semitones its channel uses.
    int low[CHANNEL_COUNT], high[CHANNEL_COUNT];
    for (int ch = 0; ch < CHANNEL_COUNT; ++ch) {
        // Start values outside the pitch range; high staying at -1 marks a channel with no pitched
        // cell. Patterns that are not played do not widen a lane.
        low[ch] = 1000, high[ch] = -1;
        for (const PlayedRow& r : play.rows) {
            const Cell& c = tune.patterns[r.pattern].channels[ch][r.row];
            if (!pitched(c)) continue;
            low[ch] = std::min(low[ch], semitone(c));
            high[ch] = std::max(high[ch], semitone(c));
        }
        if (high[ch] < 0) low[ch] = high[ch] = 48;
        // Narrow lanes grow on both sides, the odd semitone going on top: an unused channel at
        // 48..48 lacks 11 and becomes 43..54.
        int missing = MIN_LANE_SEMITONES - (high[ch] - low[ch] + 1);
        if (missing > 0) low[ch] -= missing / 2, high[ch] += missing - missing / 2;
    }
    // The extra entry is the foot of the last lane and so the image height. Each lane ends in one
    // spare pixel row, where the separator to the next is drawn.
    int lane_top[CHANNEL_COUNT + 1];
    lane_top[0] = TOP_STRIP;
    for (int ch = 0; ch < CHANNEL_COUNT; ++ch) {
        lane_top[ch + 1] = lane_top[ch] + 2 * LANE_MARGIN + EFFECT_STRIP +
                           (high[ch] - low[ch] + 1) * layout.pixels_per_semitone + 1;
    }

    RgbImage img;
    // The extra column leaves room for a mark exactly at the final tick.
    img.width = static_cast<int>(play.total_ticks) * layout.pixels_per_tick + 1;
    img.height = lane_top[CHANNEL_COUNT];
    img.pixels.assign(static_cast<std::size_t>(img.width) * img.height * 3, 0);
    Canvas cv{img};
    const std::uint8_t grey[3] = {70, 70, 70}, dark[3] = {35, 35, 35}, green[3] = {0, 200, 0},
                       white[3] = {255, 255, 255};
    auto x_of = [&](long tick) { return static_cast<int>(tick) * layout.pixels_per_tick; };

    for (int ch = 1; ch < CHANNEL_COUNT; ++ch)
        cv.fill(0, lane_top[ch] - 1, img.width, lane_top[ch], dark);
    // ticks_per_second must be above zero, or the loop would not advance.
    for (long t = 0; t <= play.total_ticks; t += layout.ticks_per_second) {
        bool ten = (t / layout.ticks_per_second) % 10 == 0;
        cv.fill(x_of(t), ten ? 0 : TOP_STRIP / 2, x_of(t) + 1, TOP_STRIP - 2, ten ? white : grey);
    }
    for (std::size_t i = 0; i < play.rows.size(); ++i) {
        const PlayedRow& r = play.rows[i];
        if (r.row == 0 || i == 0)
            cv.fill(x_of(r.start_tick), TOP_STRIP, x_of(r.start_tick) + 1, img.height, grey);
    }
    // A song repeating from its first row gets no green line.
    if (play.loops && play.loop_row > 0) {
        long t = play.rows[play.loop_row].start_tick;
        cv.fill(x_of(t), 0, x_of(t) + 2, img.height, green);
    }

    for (int ch = 0; ch < CHANNEL_COUNT; ++ch) {
        // pitch is -1 while no bar is open. bar_volume is fixed when a note starts, so later
        // volume changes do not alter its brightness, though volume keeps following them.
        int volume = 63, bar_volume = 63, pitch = -1;
        long start = 0;
        auto pitch_y = [&](int s) {
            return lane_top[ch] + LANE_MARGIN + (high[ch] - s) * layout.pixels_per_semitone;
        };
        auto draw_bar = [&](long end) {
            if (pitch < 0) return;
            int y = pitch_y(pitch);
            // Volume 0 still shows at a quarter of full colour (64), 31 gives 158 and 63 gives
            // 256.
            int scale = 64 + bar_volume * 192 / 63;
            cv.fill(x_of(start), y, x_of(end), y + layout.pixels_per_semitone, CHANNEL_COLOURS[ch],
                    scale);
            cv.fill(x_of(start), y, x_of(start) + 1, y + layout.pixels_per_semitone, white);
        };
        for (const PlayedRow& r : play.rows) {
            const Cell& c = tune.patterns[r.pattern].channels[ch][r.row];
            if (c.empty) continue;
            // The reset must come before volume_after, so that a volume effect in the same cell
            // acts on 63.
            if (c.instrument) volume = 63;
            volume = volume_after(c, volume, r.speed);
            if (volume == 0 && !starts_note(c)) { // silenced: the bar ends here
                draw_bar(r.start_tick);
                pitch = -1;
            }
            if (starts_note(c)) {
                // The previous bar is drawn only now that its end is known, and before pitch and
                // start are overwritten.
                draw_bar(r.start_tick);
                pitch = semitone(c);
                start = r.start_tick;
                bar_volume = volume;
            }
            // Effect 0 gets a mark only when its parameter is nonzero.
            if (c.effect != 0 || c.parameter != 0) {
                int y = lane_top[ch + 1] - 1 - EFFECT_STRIP;
                auto colour = effect_colour(c.effect);
                cv.fill(x_of(r.start_tick), y, x_of(r.start_tick) + 3, y + EFFECT_STRIP - 1,
                        colour.data());
            }
        }
        // Closes the note still open when the rows run out.
        draw_bar(play.total_ticks);
    }
    return img;
}

} // namespace tunec
