// One play of a module through the real player and chip, tick by tick, as the lint reads it: the
// song position and each channel's pitch, level and effect on every tick, the whole mix, and nine
// one-channel renders made by passing each chip only the writes that belong to its channel.
// It measures nothing itself; the checks in the other lint files read what it records.
#pragma once

#include "lint/finding.h"
#include "music/module.h"
#include "music/module_check.h"
#include "music/tick_rate.h"
#include "platform/audio_sink.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace md::lint {

inline constexpr int CHANNELS = 9;

// One channel on one tick, as it stands once the tick's register writes have landed.
struct ChannelTick {
    float level_db = -200; // RMS of the channel's one-channel render over the tick, dB re a
                           // full-level sine of one operator
    float pitch_hz = 0;    // the carrier's frequency: F-number, block and multiple
    float target_hz = 0;   // tone portamento's target at the same multiple, 0 when none is set
    bool key = false;      // key-on bit
    std::uint8_t instrument = 0; // the channel's instrument, 0 before the first
    std::uint8_t effect = 0;     // the channel's effect and parameter
    std::uint8_t parameter = 0;
    bool effect_runs = false; // the channel is not in a run: its tick effect acts
    bool event = false;       // a row tick on which the channel's cell is an event
    bool note_start = false;  // that event started a note
    std::uint8_t note = 0;    // the cell's note and octave on an event row (0: none)
    std::uint8_t octave = 0;
};

struct Tick {
    std::uint64_t first_sample = 0; // chip samples from the start
    std::uint32_t samples = 0;      // how many it lasts
    std::uint8_t order = 0;         // the position of the row it belongs to
    std::uint8_t pattern = 0;
    std::uint8_t row = 0;
    bool row_tick = false;
    std::uint8_t speed = 0; // ticks per row from this tick on
    std::array<ChannelTick, CHANNELS> channels{};
};

// A channel's cell on one row: whether it is an event, and the event as the sequencer plays it.
struct RowCell {
    bool event = false;
    music::Event e{};
    bool operator==(const RowCell&) const = default;
};
using PatternCells = std::array<std::array<RowCell, music::ROWS_PER_PATTERN>, CHANNELS>;

struct InstrumentInfo {
    std::string name;
    std::array<std::uint8_t, 11> registers{}; // record order, as the module stores them
};

struct TuneRun {
    std::string title;
    std::array<InstrumentInfo, 26> instruments{}; // instrument n at index n - 1
    std::vector<PatternCells> patterns;           // every pattern's cells, decoded
    std::vector<Tick> ticks;
    std::size_t loop_tick = 0;   // first tick of the position the song comes back to
    std::size_t return_tick = 0; // the tick that plays it again; the first pass is [0, return_tick)
    std::vector<std::int16_t> mix; // the whole chip output at its own rate
    // K-weighted 100 ms energy steps of the mix and of each channel rendered alone.
    std::vector<double> mix_steps;
    std::array<std::vector<double>, CHANNELS> solo_steps;
    std::size_t step_samples = 0;
    double ticks_per_second = 0;
};

// Seconds from the start at chip sample `sample`.
double seconds_at(std::uint64_t sample);
// How long tick `t` lasts.
double tick_seconds(const Tick& t);
// The chip sample where tick `end` starts (the end of the first pass when end is return_tick).
std::uint64_t pass_samples(const TuneRun& run, std::size_t end);
// The tick playing at chip sample `sample`.
std::size_t tick_at(const TuneRun& run, std::uint64_t sample);
// A finding placed at tick i's pattern, row and time (channel -1: no one channel).
Finding finding_at(const TuneRun& run, std::size_t i, int channel, const char* check,
                   Severity severity);

// Plays `module` from the start through one repeat of its loop and `tail_seconds` beyond.
TuneRun run_tune(const music::CheckedModule& module, music::TickRatePair rate, double tail_seconds);

} // namespace md::lint
