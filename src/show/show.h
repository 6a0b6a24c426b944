// The whole show: the Show value that owns every image, palette, animation state and the player,
// the start-up, the phases in their fixed order, and quit_show, the single way out. A front end
// builds the ports and the content, makes a Show and calls run_show, which ends by exit_program.
#pragma once

#include "gfx/arrows.h"
#include "gfx/colour_cycle.h"
#include "gfx/image.h"
#include "gfx/palette.h"
#include "gfx/rising_objects.h"
#include "gfx/scroller.h"
#include "gfx/sine_table.h"
#include "gfx/sprite.h"
#include "gfx/text.h"
#include "music/player_state.h"
#include "show/show_content.h"
#include "show/show_state.h"

#include <array>
#include <cstdint>

namespace md::show {

struct Show;

// One displayed frame with the music going, for white_flash: wait_retrace, player_clock_frame.
class ShowFrame : public gfx::FrameTicker {
  public:
    explicit ShowFrame(Show& show) : show_(show) {}
    void frame() override;

  private:
    Show& show_;
};

struct Show {
    // Working copies of the content it changes; views of the rest. Nothing is allocated later.
    Show(Ports ports, const ShowContent& content);
    Show(const Show&) = delete;
    Show& operator=(const Show&) = delete;

    Ports ports;
    const ShowContent& content;
    ShowState state;

    gfx::Image menu_picture;  // MENU_PICTURE, composed at start-up
    gfx::Image back_buffer{}; // where each menu frame is composed
    std::array<std::uint8_t, gfx::RAW_IMAGE_BYTES> end_picture; // END_PICTURE, the slogan drawn in
    gfx::PaletteState palettes;
    gfx::SineTable sine_table{};
    gfx::ScrollerState scroller;
    gfx::RisingState rising;
    gfx::ArrowState arrows;
    gfx::ColourCycle cycle;

    gfx::Sprite top_sprite, right_sprite, banner_sprite, left_arrow, right_arrow;
    gfx::RisingSprites rising_sprites;
    gfx::Font text_font, scroll_font;

    music::Player player;
    std::array<music::TuneBlock, res::TUNE_COUNT> tunes{};
    ShowFrame frame_step{*this};
};

// Start-up in its fixed order: slogan, graphics mode, black DAC, palettes masked, sine table,
// rising sprites placed, menu picture composed and copied, tune 1 set up and started, presented.
void start_up(Show& show);

// Start-up, then the phases; ends by quit_show, so it never returns normally.
[[noreturn]] void run_show(Show& show);

// Silences the chip, back to text mode, prints the sign-off and ends the program.
[[noreturn]] void quit_show(Show& show);

// How a run of the show ended.
enum class RunEnd {
    Quit,       // by the show's own quit (its exit, or a quit request from outside)
    FrameLimit, // the run had all the frames it may have
};

// Runs the show to its end: its own quit, a QuitRequested from a port or an observer turned into
// that quit, or the frame limit. Anything else thrown out of the run (a failed output file, a
// stop) passes on to the caller.
RunEnd run_to_exit(Show& show);

} // namespace md::show
