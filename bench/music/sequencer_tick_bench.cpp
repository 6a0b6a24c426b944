// One sequencer_tick on a busy module: all nine channels start a note with an instrument on every
// row and carry a per-tick effect. The chip is a plain register file behind the OplPort.
#include "music/player_start.h"
#include "music/sequencer.h"
#include "support/module_builder.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace md::test;

class RegisterFile : public md::platform::OplPort {
  public:
    void opl_select(std::uint8_t reg) override { selected_ = reg; }
    void opl_data(std::uint8_t value) override { registers_[selected_] = value; }
    std::uint8_t opl_status() override { return 0; }

  private:
    std::uint8_t selected_ = 0;
    std::uint8_t registers_[256] = {};
};

// Four orders over two patterns of nine distinct tracks each; every row of every track is a note
// with an instrument and an arpeggio, a slide or a volume slide. Row 0 of the first track sets
// `speed`; 1 makes every tick a row tick.
Bytes busy_module(int speed) {
    ModuleBuilder b;
    b.orders({0, 1, 0, 1});
    for (int n = 1; n <= 9; ++n) b.instrument(n, test_instrument(n % 2));
    b.pattern({0, 1, 2, 3, 4, 5, 6, 7, 8}).pattern({9, 10, 11, 12, 13, 14, 15, 16, 17});
    const int effects[][2] = {{0, 37}, {1, 3}, {2, 4}, {9, 21}, {0, 47}, {9, 32}};
    for (int t = 0; t < 18; ++t) {
        std::vector<Bytes> rows;
        for (int r = 0; r < 64; ++r) {
            const int* e = effects[(r + t) % 6];
            if (r == 0 && t == 0)
                rows.push_back(note_event(1 + r % 12, 2 + t % 5, 1 + t % 9, 7, speed));
            else
                rows.push_back(note_event(1 + (r + t) % 12, 2 + t % 5, 1 + t % 9, e[0], e[1]));
        }
        b.track(t, rows);
    }
    return b.build();
}

void run_ticks(benchmark::State& state, int speed) {
    const Bytes bytes = busy_module(speed);
    RegisterFile chip;
    md::music::Player player{&chip};
    auto block = std::make_unique<md::music::TuneBlock>();
    if (!md::music::bind_tune(*block, bytes).ok) {
        state.SkipWithError("the busy module does not validate");
        return;
    }
    md::music::start_tune(player, *block, md::music::TickRatePair{2, 2});
    for (auto _ : state) {
        md::music::sequencer_tick(player, *block);
        benchmark::DoNotOptimize(block->state);
    }
    state.SetItemsProcessed(state.iterations());
}

// Every tick a row tick: nine note_ons of 16 register writes each.
void BM_SequencerTick_EveryTickARow(benchmark::State& state) {
    run_ticks(state, 1);
}
// Speed 6: one row tick, then five ticks of per-tick effects on all nine channels.
void BM_SequencerTick_Speed6(benchmark::State& state) {
    run_ticks(state, 6);
}

BENCHMARK(BM_SequencerTick_EveryTickARow);
BENCHMARK(BM_SequencerTick_Speed6);

} // namespace
