// A new version taking over while a tune plays: from the order entry and row the player is at, it
// writes to the chip exactly what it writes there when played from its start, its held notes
// keyed again; a version too short for that place starts from its beginning.
#include "app/tune_reload.h"
#include "music/player_start.h"
#include "music/sequencer.h"
#include "support/recording_ports.h"

#include <gtest/gtest.h>

namespace md::app {
namespace {

// Two order entries of one pattern each: channel 0 plays `lead` on every fourth row, channel 1
// holds one long note from pattern 0 row 0, at speed 6 with a tempo mark of 35.
std::string version(const std::string& lead, const std::string& order = "0 1") {
    std::string text =
        "title \"RELOAD\"\nauthor \"TESTS\"\n"
        "instrument 1 \"TONE\"\n"
        "  modulator mult 1 level 40 attack 15 decay 2 sustain 4 release 6 wave 0\n"
        "  carrier mult 1 level 0 attack 15 decay 1 sustain 2 release 6 wave 0 hold\n"
        "order " +
        order + "\n";
    const std::string empty = " | ... .. ....";
    for (int p = 0; p < 2; ++p) {
        text += "pattern " + std::to_string(p) + "\n";
        for (int row = 0; row < 64; row += 4) {
            text += std::to_string(row) + " | " + lead + " 01 ....";
            text += p == 0 && row == 0 ? " | C-3 01 ...." : empty;
            for (int ch = 2; ch < 8; ++ch) text += empty;
            text += p == 0 && row == 0 ? " | ... .. 7035\n" : empty + "\n";
        }
    }
    return text;
}

ModuleSource compiled(const std::string& text) {
    std::string error;
    std::optional<ModuleSource> s = compile_module_source("reload.tune", text, error);
    EXPECT_TRUE(s) << error;
    return std::move(*s);
}

using Writes = std::vector<std::pair<std::uint8_t, std::uint8_t>>;

// Ticks `block` until its next tick is the row tick of (order, row).
void tick_to(music::Player& player, music::TuneBlock& block, int order, int row) {
    for (int guard = 0; guard < 10000; ++guard) {
        const music::PlayerState& s = block.state;
        if (s.ticks_left == 1 && s.order_index == order && s.row_index == row) return;
        music::sequencer_tick(player, block);
    }
    FAIL() << "never reached order " << order << " row " << row;
}

// The writes of the next `ticks` ticks.
Writes writes_of_ticks(test::RecordingOpl& chip, music::Player& player, int ticks) {
    chip.clear();
    for (int t = 0; t < ticks; ++t) music::sequencer_tick(player, *player.current_tune);
    return chip.writes();
}

TEST(TuneReload, ANewVersionGoesOnFromTheRowThePlayerIsAt) {
    for (const auto& [order, row] : {std::pair{1, 8}, std::pair{0, 36}, std::pair{1, 0}}) {
        // What the new version writes from that row when it has played from its start.
        test::RecordingOpl reference_chip;
        music::Player reference{&reference_chip};
        PlayingTune alone = bind_playing(compiled(version("G-5")));
        music::start_tune(reference, *alone.block, alone.source.rate);
        tick_to(reference, *alone.block, order, row);
        const Writes expected = writes_of_ticks(reference_chip, reference, 12);

        test::RecordingOpl chip;
        music::Player player{&chip};
        PlayingTune playing = bind_playing(compiled(version("C-4")));
        music::start_tune(player, *playing.block, playing.source.rate);
        tick_to(player, *playing.block, order, row);
        chip.clear();
        continue_with(player, playing, bind_playing(compiled(version("G-5"))), playing.source.rate);
        // The chip now holds the registers the new version's own playing left, channel 1's held
        // note keyed off and on again.
        EXPECT_TRUE(std::equal(std::begin(chip.registers), std::end(chip.registers),
                               std::begin(reference_chip.registers)))
            << "order " << order << " row " << row;
        const Writes rekey = chip.writes();
        const auto key_writes =
            std::count_if(rekey.begin(), rekey.end(), [](auto w) { return w.first == 0xB1; });
        EXPECT_EQ(key_writes, 2);
        EXPECT_EQ(player.current_tune, playing.block.get());
        EXPECT_EQ(playing.block->state.order_index, order);
        EXPECT_EQ(playing.block->state.row_index, row);
        EXPECT_EQ(writes_of_ticks(chip, player, 12), expected)
            << "order " << order << " row " << row;
    }
}

TEST(TuneReload, AVersionTooShortForThePlaceStartsFromItsBeginning) {
    test::RecordingOpl chip;
    music::Player player{&chip};
    PlayingTune playing = bind_playing(compiled(version("C-4")));
    music::start_tune(player, *playing.block, playing.source.rate);
    tick_to(player, *playing.block, 1, 20);
    continue_with(player, playing, bind_playing(compiled(version("G-5", "0"))),
                  playing.source.rate);
    EXPECT_EQ(playing.block->state.order_index, 0);
    EXPECT_EQ(playing.block->state.row_index, 0);
}

} // namespace
} // namespace md::app
