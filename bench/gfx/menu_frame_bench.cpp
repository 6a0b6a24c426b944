// The drawing of one complete menu frame: the presentation of the previous frame, the arrows'
// restore, the scroller, the rising sprites' restore, move and draw, the level bars and the
// arrows. Content of the resource formats and sizes, made here; no palette or music work.
#include "gfx/arrows.h"
#include "gfx/image.h"
#include "gfx/level_bars.h"
#include "gfx/rising_objects.h"
#include "gfx/scroller.h"
#include "gfx/sprite.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using namespace md;

// Times the drawing of menu frames into plain memory. A scene object builds its images, glyphs,
// text and sprites, and its frame step then runs the drawing calls in a fixed order on one shared
// back buffer: the last step's result is presented first, then the moving parts are restored from
// the untouched menu and drawn again. State carries over between steps, so the constructor runs
// the same step many times before the timed loop does. The VGA port here answers every retrace
// query with true, so polling for a retrace ends at the first query.
class ScreenOnly : public md::platform::VgaPort {
  public:
    md::gfx::Image screen_bytes{};
    void set_graphics_mode() override {}
    void set_text_mode() override {}
    void set_dac_entries(std::uint8_t, const std::uint8_t*, std::size_t) override {}
    void write_dac_bytes(const std::uint8_t*, std::size_t) override {}
    bool in_vertical_retrace() override { return true; }
    std::uint8_t* screen() override { return screen_bytes.data(); }
};

// The header holds width and height as two bytes each with the high byte 0, so both must stay
// below 256. A 5 by 7 sprite takes 4 + 35 = 39 bytes; its pixels are 0 or one of three colours
// from `base` up.
std::vector<std::uint8_t> sprite_record(int w, int h, std::uint8_t base) {
    std::vector<std::uint8_t> bytes = {static_cast<std::uint8_t>(w), 0,
                                       static_cast<std::uint8_t>(h), 0};
    for (int r = 0; r < h; ++r)
        for (int c = 0; c < w; ++c)
            bytes.push_back((r + c) % 5 == 0 ? 0 : static_cast<std::uint8_t>(base + (r * c) % 3));
    return bytes;
}

struct MenuScene {
    md::gfx::Image menu{};
    md::gfx::Image back{};
    std::array<std::uint8_t, md::gfx::GLYPH_MAP_BYTES> glyph_map{};
    std::array<std::uint8_t, md::gfx::GLYPH_SET_BYTES> scroll_glyphs{};
    std::vector<std::uint8_t> text;
    std::array<std::uint16_t, md::gfx::RANDOM_X_COUNT> random_x{};
    std::vector<std::uint8_t> layers[md::gfx::RISING_LAYERS] = {
        sprite_record(22, 21, 138), sprite_record(18, 17, 141), sprite_record(15, 13, 144),
        sprite_record(11, 10, 147)};
    std::vector<std::uint8_t> left_bytes = sprite_record(5, 7, 252);
    std::vector<std::uint8_t> right_bytes = sprite_record(5, 7, 252);
    // Members are initialised in the order they are declared, so the byte vectors must stay above
    // the sprites made from them.
    md::gfx::RisingSprites rising_sprites{
        md::gfx::sprite_from_bytes(layers[0]), md::gfx::sprite_from_bytes(layers[1]),
        md::gfx::sprite_from_bytes(layers[2]), md::gfx::sprite_from_bytes(layers[3])};
    md::gfx::Sprite left = md::gfx::sprite_from_bytes(left_bytes);
    md::gfx::Sprite right = md::gfx::sprite_from_bytes(right_bytes);
    md::gfx::Font scroll_font{glyph_map, scroll_glyphs};
    md::gfx::SineTable sine{};
    md::gfx::ScrollerState scroller =
        md::gfx::make_scroller(std::array<std::uint8_t, md::gfx::SCROLL_COLUMN_BYTES>{});
    md::gfx::RisingState rising;
    md::gfx::ArrowState arrows;
    std::array<std::uint8_t, md::gfx::LEVEL_CHANNELS> levels{};
    ScreenOnly vga;

    MenuScene() {
        for (std::size_t i = 0; i < menu.size(); ++i) menu[i] = static_cast<std::uint8_t>(i % 16);
        // A foreground band the rising sprites pass behind.
        for (std::size_t i = 20000; i < 26000; ++i) menu[i] = 20;
        back = menu;
        for (std::size_t i = 0; i < glyph_map.size(); ++i) glyph_map[i] = i % 49;
        for (std::size_t i = 0; i < scroll_glyphs.size(); ++i)
            scroll_glyphs[i] = i % 3 == 0 ? 0 : static_cast<std::uint8_t>(248 + i % 3);
        for (int i = 0; i < 1897; ++i) text.push_back(static_cast<std::uint8_t>(32 + i % 59));
        text.push_back(0);
        // 97 and 210 share no factor, so the positions 15 to 224 repeat only after 210 entries.
        for (std::size_t i = 0; i < random_x.size(); ++i)
            random_x[i] = static_cast<std::uint16_t>(15 + (i * 97) % 210);
        // The table must be filled before the warm-up below, as frame() hands it to the arrows.
        md::gfx::build_sine_table(sine);
        md::gfx::init_rising_objects(rising, random_x);
        for (int f = 0; f < 1000; ++f) frame(); // bring the slow layers on screen too
    }

    void frame() {
        md::gfx::present_frame(vga, back);
        md::gfx::restore_arrows(arrows, back, menu);
        md::gfx::scroller_frame(scroller, back, menu, text, scroll_font);
        // Restoring comes before moving, while the state still describes the sprites of the last
        // frame.
        md::gfx::restore_rising_objects(rising, back, menu);
        md::gfx::move_rising_objects(rising, random_x);
        md::gfx::draw_rising_objects(rising, back, rising_sprites);
        // Channel 0 climbs by 1 and channel 1 by 2, modulo 16, so the bars differ in height and
        // change from frame to frame.
        for (std::size_t ch = 0; ch < levels.size(); ++ch)
            levels[ch] = static_cast<std::uint8_t>((levels[ch] + ch + 1) % 16);
        md::gfx::draw_level_bars(back, menu, levels);
        md::gfx::draw_arrows(arrows, back, sine, 4, left, right);
    }
};

void BM_MenuFrameDrawing(benchmark::State& state) {
    // Built outside the loop, which keeps the warm-up frames out of the measured time.
    MenuScene scene;
    for (auto _ : state) {
        scene.frame();
        benchmark::DoNotOptimize(scene.vga.screen_bytes.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_MenuFrameDrawing)->Unit(benchmark::kMicrosecond);

} // namespace
