// The built-in content: views of the resource set (the visual resources and the nine tunes with
// their tick rate pairs).
#include "show/builtin_content.h"

#include "res/resources.h"
#include "res/tunes.h"

namespace md::show {

// Show keeps this reference instead of copying the views, so the content has to last as long as
// the program does.
const ShowContent& builtin_show_content() {
    // The lambda runs once, on the first call, and later calls return the same object. It stores
    // views, so pixel and tune bytes stay in the resource arrays.
    static const ShowContent content = [] {
        ShowContent built{
            .menu_picture = res::MENU_PICTURE,
            .end_picture = res::END_PICTURE,
            .top_sprite = res::TOP_SPRITE,
            .right_sprite = res::RIGHT_SPRITE,
            .banner_sprite = res::BANNER_SPRITE,
            .left_arrow_sprite = res::LEFT_ARROW_SPRITE,
            .right_arrow_sprite = res::RIGHT_ARROW_SPRITE,
            .rising_sprites = res::RISING_SPRITES,
            .glyph_map = res::GLYPH_MAP,
            .text_font = res::TEXT_FONT,
            .scroll_font = res::SCROLL_FONT,
            .slogans = res::SLOGANS,
            .title_table = res::TITLE_TABLE,
            .scroll_text = res::SCROLL_TEXT,
            .scroll_image = res::SCROLL_IMAGE,
            .sign_off = reinterpret_cast<const char*>(res::SIGN_OFF),
            .start_palette = res::START_PALETTE,
            .white_palette = res::WHITE_PALETTE,
            .menu_palette = res::MENU_PALETTE,
            .glow_ramp = res::GLOW_RAMP,
            .cycle_colours = res::CYCLE_COLOURS,
            .random_x = res::RANDOM_X,
            .tune_modules = {},
            .tick_rate_pairs = {},
        };
        // One index serves both arrays, so module i stays paired with its own rate: index 6, the
        // seventh tune, gets frame counts 1 and 2. A tune without a source file keeps its empty
        // span.
        for (int i = 0; i < res::TUNE_COUNT; ++i) {
            built.tune_modules[i] = res::TUNE_MODULES[i];
            built.tick_rate_pairs[i] = {res::TICK_RATE_PAIRS[i][0], res::TICK_RATE_PAIRS[i][1]};
        }
        return built;
    }();
    return content;
}

} // namespace md::show
