// The fuzz harness: checks the register-write protocol on every port access and the player's
// invariants after every frame; aborts on the first violation.
#include "music_fuzz_harness.h"

#include "music/module_check.h"
#include "music/module_info.h"
#include "music/player_clock.h"
#include "music/player_start.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace md::fuzz {
namespace {

// Prints the broken rule to stderr and aborts, so a fuzzer records the input as a crash. It does
// not return, so the checks below need no failure path of their own.
[[noreturn]] void broken(const char* what) {
    std::fprintf(stderr, "music fuzz: %s\n", what);
    std::abort();
}

// A chip that insists on the access order: the probe (select 2, data 1, one read), then only
// register writes of select, 6 reads, data, 22 reads.
class ProtocolChip : public platform::OplPort {
  public:
    void opl_select(std::uint8_t reg) override {
        // A select is legal only from Idle, so one that comes before the previous write has had
        // its 22 reads aborts here.
        if (phase_ != Idle) broken("select in the middle of a register write");
        // Only the first select of register 2 after a reset counts as the probe. Once probed_ is
        // set, register 2 is held to the ordinary timing.
        probing_ = reg == 2 && !probed_;
        phase_ = Selected;
        reads_ = 0;
    }
    void opl_data(std::uint8_t) override {
        // The probe writes its data with no reads after the select; any other write needs exactly
        // 6.
        if (phase_ != Selected || reads_ != (probing_ ? 0 : 6)) broken("data out of order");
        phase_ = Written;
        reads_ = 0;
    }
    std::uint8_t opl_status() override {
        ++reads_;
        // One read completes the probe. An ordinary write goes back to Idle on read 22, so a 23rd
        // read finds Idle and aborts, while reads 1 to 21 fall through both branches.
        if (phase_ == Written && probing_) {
            phase_ = Idle;
            probing_ = false;
            probed_ = true;
        } else if (phase_ == Written && reads_ == 22) {
            phase_ = Idle;
        } else if (phase_ == Idle || (phase_ == Selected && reads_ > 6)) {
            broken("status read out of order");
        }
        return 0;
    }
    // Each reset probes again.
    void expect_probe() { probed_ = false; }

  private:
    enum Phase { Idle, Selected, Written } phase_ = Idle;
    int reads_ = 0;
    bool probing_ = false, probed_ = false;
};

void check_invariants(const music::Player& player, const music::TuneBlock& block) {
    const music::PlayerState& s = block.state;
    if (s.speed < 1 || s.speed > 31) broken("speed outside 1..31");
    // Checked after the speed, because the current speed is the upper bound here.
    if (s.ticks_left < 1 || s.ticks_left > s.speed) broken("ticks_left outside 1..speed");
    if (s.row_index >= music::ROWS_PER_PATTERN) broken("row outside 0..63");
    if (s.order_index >= music::song_length(block.module)) broken("order beyond the song");
    for (std::size_t ch = 0; ch < music::CHANNEL_COUNT; ++ch) {
        const music::ChannelState& c = s.channels[ch];
        if (player.level_meters[ch] > 15) broken("level meter above 15");
        if (c.note > 12 || c.octave > 7 || c.instrument > 26 || c.volume > 63)
            broken("channel value outside its range");
        if (s.carrier_level[ch] > 63 || s.modulator_level[ch] > 63) broken("level above 63");
        if (c.pitch_offset < -2713 || c.pitch_offset > 2713) broken("pitch offset runaway");
        // A position equal to the module size passes: it is one past the last byte, where a track
        // that has been read to its end may stand.
        if (s.read_position[ch] > block.module.bytes.size()) broken("read position outside");
    }
}

} // namespace

bool fuzz_one_module(std::span<const std::uint8_t> bytes) {
    const music::ModuleCheck check = music::validate_module(bytes);
    if (!check.ok) {
        // The offset may equal the size, which leaves room for a fault found at the end of the
        // input, including offset 0 of an empty one.
        if (check.message.empty() || check.offset > bytes.size())
            broken("refusal without a reason");
        return false;
    }
    // The player holds a pointer to the chip, so the chip is declared first and destroyed after
    // it.
    ProtocolChip chip;
    music::Player player{&chip};
    auto block = std::make_unique<music::TuneBlock>();
    if (!music::bind_tune(*block, bytes).ok) broken("bind refused a valid module");
    music::start_tune(player, *block, {1, 1});
    for (int frame = 0; frame < FUZZ_FRAMES; ++frame) {
        music::player_clock_frame(player);
        check_invariants(player, *block);
    }
    // This has to come before player_stop: with probed_ still set, a probe made while stopping
    // would be held to the 6-read rule and abort.
    chip.expect_probe();
    music::player_stop(player);
    // The module is dereferenced without a test because the same bytes were accepted at the top of
    // the function.
    const music::ModuleFacts facts =
        music::module_facts(*music::validate_module(bytes).module, {1, 1});
    // Equal frames also fail, so a loop must last at least one frame.
    if (facts.loop.return_frame <= facts.loop.loop_frame)
        broken("the song returns before its loop");
    return true;
}

} // namespace md::fuzz
