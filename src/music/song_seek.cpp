// seek_to_row and continue_at.
#include "music/song_seek.h"

#include "music/player_start.h"
#include "music/sequencer.h"
#include "music/voice_driver.h"
#include "platform/opl_register_file.h"

#include <vector>

namespace md::music {
namespace {

// Seeking plays the block through the ordinary sequencer with a scratch Player whose port is a
// register file, so the block's state advances while the real chip hears nothing. The result
// carries the registers and depth bits across to continue_at, which must follow on the same block
// before it is ticked again. Its writes go from key-off through the voice settings to key-on.
constexpr std::uint8_t KEY_ON = 0x20;
// The register offsets of the 18 operator slots within each operator register group.
constexpr std::uint8_t SLOT_OFFSETS[] = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x08, 0x09, 0x0A,
                                         0x0B, 0x0C, 0x0D, 0x10, 0x11, 0x12, 0x13, 0x14, 0x15};
constexpr std::uint8_t OPERATOR_GROUPS[] = {0x20, 0x40, 0x60, 0x80, 0xE0};

} // namespace

SeekResult seek_to_row(TuneBlock& block, std::uint8_t order, std::uint8_t row) {
    platform::OplRegisterFile chip;
    Player scratch{&chip};
    rewind_tune(scratch, block);
    PlayerState& s = block.state;
    // Each row tick plays one of at most 128 x 64 positions: a position met twice means the song
    // has come round without playing the one asked for.
    std::vector<bool> seen(ORDER_SLOTS * ROWS_PER_PATTERN, false);
    SeekResult result;
    while (true) {
        // Only now do order_index and row_index name the row the next tick will play. Testing
        // before the tick leaves the wanted row unplayed.
        if (s.ticks_left == 1) {
            if (s.order_index == order && s.row_index == row) {
                result.reached = true;
                break;
            }
            // Order 2, row 5 is 2 * 64 + 5 = 133.
            const std::size_t at = s.order_index * std::size_t{ROWS_PER_PATTERN} + s.row_index;
            if (seen[at]) break;
            seen[at] = true;
        }
        sequencer_tick(scratch, block);
    }
    if (!result.reached) {
        // The failed search has changed both channels and registers, so they start over. For row 0
        // the position is enough; any other row needs the track starts loaded before skip_to_row
        // can walk from them.
        rewind_tune(scratch, block);
        s.order_index = order;
        s.row_index = row;
        if (row != 0) {
            load_order_tracks(block);
            for (int ch = 0; ch < static_cast<int>(CHANNEL_COUNT); ++ch)
                skip_to_row(block, ch, row);
        }
        // Makes the next tick the row tick, the same state a successful search ends in.
        s.ticks_left = 1;
    }
    for (int r = 0; r < 256; ++r) result.registers[r] = chip.reg(static_cast<std::uint8_t>(r));
    result.depth_shadow = scratch.depth_shadow;
    return result;
}

void continue_at(Player& player, TuneBlock& block, const SeekResult& seek) {
    platform::OplPort& port = *player.opl;
    const ChipRegisters& r = seek.registers;
    // The envelope restarts only when the key bit goes from 0 to 1, so the keys must be up before
    // the last loop sets them.
    for (int ch = 0; ch < static_cast<int>(CHANNEL_COUNT); ++ch) {
        const auto b = static_cast<std::uint8_t>(0xB0 + ch);
        opl_write(port, b, static_cast<std::uint8_t>(r[b] & ~KEY_ON));
    }
    // Holds the waveform-select enable, without which the 0xE0 group has no effect.
    opl_write(port, 0x01, r[0x01]);
    opl_write(port, 0x08, r[0x08]);
    for (std::uint8_t group : OPERATOR_GROUPS)
        for (std::uint8_t slot : SLOT_OFFSETS) {
            const auto reg = static_cast<std::uint8_t>(group + slot);
            opl_write(port, reg, r[reg]);
        }
    for (int ch = 0; ch < static_cast<int>(CHANNEL_COUNT); ++ch) {
        opl_write(port, static_cast<std::uint8_t>(0xA0 + ch), r[0xA0 + ch]);
        opl_write(port, static_cast<std::uint8_t>(0xC0 + ch), r[0xC0 + ch]);
    }
    opl_write(port, 0xBD, r[0xBD]);
    // Comes last, when the voices are complete. A channel whose saved key bit is clear stays
    // silent.
    for (int ch = 0; ch < static_cast<int>(CHANNEL_COUNT); ++ch)
        opl_write(port, static_cast<std::uint8_t>(0xB0 + ch), r[0xB0 + ch]);
    player.depth_shadow = seek.depth_shadow;
    // The rate pair and toggle stay as they are, so the tune goes on at the clock's present pace.
    player.current_tune = &block;
}

} // namespace md::music
