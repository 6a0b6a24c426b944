// run_tune: the player is driven frame by frame as the clock drives it in the program, on the
// emulated chip's timed bus, so every write lands on the sample it lands on in the program. The
// bus's stamped writes are then replayed, channel by channel, into nine solo chips.
#include "lint/tune_run.h"

#include "chip/chip_bus.h"
#include "chip/chip_clock.h"
#include "chip/opl2.h"
#include "lint/loudness.h"
#include "lint/scale.h"
#include "music/effects.h"
#include "music/module.h"
#include "music/module_info.h"
#include "music/player_clock.h"
#include "music/player_start.h"
#include "music/sequencer.h"
#include "platform/audio_sink.h"
#include "platform/video_state.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <thread>
#include <utility>

namespace md::lint {
namespace {

// Solo renders at once: each is a chip of its own; four keep a tune's lint near a second without
// taking a shared machine.
constexpr unsigned SOLO_THREADS = 4;

// Every write the bus lands on the chip, stamped with its sample, and the register file they
// leave (for the pitch of each tick).
struct StampedWrite {
    // Chip samples from the start, the scale Tick::first_sample and the mix length also use;
    // render_solo compares them directly.
    std::uint64_t sample;
    std::uint8_t reg, value;
};

// Keeps the history and the latest state side by side: render_solo replays `writes`, while
// run_tune reads `regs` after each tick. The writes have to stay in order of arrival, as the
// replay cannot go back in time.
class WriteLog : public platform::RegisterSink {
  public:
    void register_written(std::uint64_t sample, std::uint8_t reg, std::uint8_t value) override {
        writes.push_back({sample, reg, value});
        regs[reg] = value;
    }
    std::vector<StampedWrite> writes;
    chip::RegisterFile regs{};
};

// The mix as the bus renders it, and its loudness steps.
class MixSamples : public platform::SampleSink {
  public:
    // The caller's vector is held by reference and must outlive the sink; run_tune passes run.mix.
    explicit MixSamples(std::vector<std::int16_t>& mix)
        : steps(chip::CHIP_SAMPLE_RATE), mix_(mix) {}
    // The same block goes to the mix and to the loudness steps, so step n always covers the same
    // samples of both.
    void write_samples(const std::int16_t* samples, std::size_t count) override {
        mix_.insert(mix_.end(), samples, samples + count);
        steps.add(samples, count);
    }
    LoudnessSteps steps;

  private:
    std::vector<std::int16_t>& mix_;
};

// The channel a register belongs to, or -1 for the chip-wide ones (0x01, 0x08, 0xBD, ...).
int register_channel(std::uint8_t reg) {
    // The top three bits name an operator group and the low five the operator's offset: 0x43 is
    // group 0x40, offset 3, the carrier of channel 0.
    const int group = reg & 0xE0;
    if (group == 0x20 || group == 0x40 || group == 0x60 || group == 0x80 || group == 0xE0) {
        // Offsets between the operator blocks, such as 0x06, have no slot; they give -1 and so
        // reach all the solo chips.
        const int slot = chip::offset_slot(reg & 0x1F);
        return slot < 0 ? -1 : chip::slot_channel(slot);
    }
    const int high = reg & 0xF0;
    // The low digit is the channel here. The test against CHANNELS also sends 0xBD to the end,
    // since its low digit is 13.
    if ((high == 0xA0 || high == 0xB0 || high == 0xC0) && (reg & 0x0F) < CHANNELS)
        return reg & 0x0F;
    return -1;
}

// Walks the packed track of each pattern and channel into a plain grid of rows. It takes the track
// positions from the player's state, so run_tune calls it after the tune is bound and started.
std::vector<PatternCells> decode_patterns(const music::Module& m, const music::PlayerState& s) {
    std::vector<PatternCells> out(music::last_pattern(m) + 1u);
    for (std::size_t p = 0; p < out.size(); ++p) {
        for (int ch = 0; ch < CHANNELS; ++ch) {
            music::Position at = s.track_positions[music::pattern_track(m, p, ch)];
            // The row advances inside the body: by one for an event, by run_rows for a run. A run
            // of 4 met at row 10 leaves rows 10 to 13 as default cells, with event false, and goes
            // on at row 14.
            for (int row = 0; row < music::ROWS_PER_PATTERN;) {
                const music::TrackEntry entry = music::decode_event(m, at);
                at += entry.length;
                if (entry.is_run) {
                    row += entry.run_rows;
                    continue;
                }
                music::Event e = entry.event;
                // Values out of range become 0, which means no note or no instrument, so the
                // checks never index past a table with them.
                if (e.note > music::NOTE_MAX) e.note = 0;
                if (e.instrument > music::INSTRUMENT_SLOTS) e.instrument = 0;
                out[p][ch][row++] = {true, e};
            }
        }
    }
    return out;
}

// RMS of a full-level sine from one operator: the 0 dB of the channel levels.
double full_sine_rms() {
    // Rendered once, on the first call, and kept for later ones; the language makes that first
    // initialisation safe between threads.
    static const double rms = [] {
        auto chip = std::make_unique<chip::Opl2>();
        chip::opl2_reset(*chip);
        chip::opl2_write(*chip, 0x01, 0x20);
        chip::opl2_write(*chip, 0x23, 0x21); // carrier: sustained, multiple 1
        chip::opl2_write(*chip, 0x43, 0x00);
        chip::opl2_write(*chip, 0x63, 0xF0);
        chip::opl2_write(*chip, 0x83, 0x00);
        chip::opl2_write(*chip, 0x40, 0x3F); // modulator silent
        chip::opl2_write(*chip, 0xC0, 0x00);
        chip::opl2_write(*chip, 0xA0, 0x44);
        std::vector<std::int16_t> out(20000);
        // Every slot takes the voice before the key goes on (a carrier's rates come a sample
        // after its levels), as on a bus.
        chip::opl2_generate(*chip, out.data(), chip::MAX_TAKE_DELAY);
        // Key on, block 4 and F-number 0x244 (580) with the 0x44 written above: about 440 Hz at
        // the chip's 49716 Hz.
        chip::opl2_write(*chip, 0xB0, 0x32);
        // Starts again at the front of the buffer, over the samples of the settling render.
        chip::opl2_generate(*chip, out.data(), out.size());
        double sum = 0;
        // The first half is left out so the attack does not lower the result. The divisor below is
        // the count of samples summed, 20000 - 10000, and has to change with the start or the
        // buffer size.
        for (std::size_t i = 10000; i < out.size(); ++i) sum += double(out[i]) * out[i];
        return std::sqrt(sum / 10000.0);
    }();
    return rms;
}

// A carrier sits three offsets above its modulator: channel 0 gives 0x23, the register
// full_sine_rms sets up.
double carrier_character(const chip::RegisterFile& regs, int ch) {
    return regs[0x20 + chip::OPERATOR_OFFSETS[ch] + 3];
}

} // namespace

// Channel ch rendered alone: its own writes and the chip-wide ones, at their samples, through
// the end of the mix. Adds each tick's energy to energy[tick * CHANNELS + ch] and returns the
// 100 ms loudness steps.
std::vector<double> render_solo(int ch, const std::vector<StampedWrite>& writes,
                                const std::vector<Tick>& ticks, std::uint64_t total,
                                std::vector<double>& energy) {
    // Each call has its own chip, buffer and loudness steps, and shares with other calls just the
    // inputs it reads and the energy array, where it touches the slots of ch alone.
    auto chip = std::make_unique<chip::Opl2>();
    chip::opl2_reset(*chip);
    LoudnessSteps steps(chip::CHIP_SAMPLE_RATE);
    std::array<std::int16_t, 1024> buffer{};
    std::uint64_t rendered = 0;
    std::size_t tick = 0; // the tick after the one `rendered` is in
    // Renders up to `sample` in pieces that never cross a tick's start, so each piece counts for
    // one tick. With ticks at 700 and 2500 and a target of 3000, the pieces end at 700, 1724, 2500
    // and 3000; the first belongs to no tick.
    auto render_until = [&](std::uint64_t sample) {
        while (rendered < sample) {
            while (tick < ticks.size() && ticks[tick].first_sample <= rendered) ++tick;
            std::uint64_t stop = std::min<std::uint64_t>(sample, rendered + buffer.size());
            // The loop above has passed the ticks that start at or before `rendered`, so this one
            // starts later; the piece is never empty and the loop always advances.
            if (tick < ticks.size()) stop = std::min(stop, ticks[tick].first_sample);
            const auto count = static_cast<std::size_t>(stop - rendered);
            chip::opl2_generate(*chip, buffer.data(), count);
            steps.add(buffer.data(), count);
            // Samples before the first tick belong to no tick.
            if (tick > 0) {
                double sum = 0;
                for (std::size_t i = 0; i < count; ++i) sum += double(buffer[i]) * buffer[i];
                // `tick` is already the next one, hence the -1. Pieces add up, as a tick may be
                // longer than the buffer.
                energy[(tick - 1) * CHANNELS + ch] += sum;
            }
            rendered = stop;
        }
    };
    for (const StampedWrite& w : writes) {
        const int owner = register_channel(w.reg);
        if (owner >= 0 && owner != ch) continue;
        // The chip has to reach the write's sample before the register changes. Writes that share
        // a sample render nothing in between and keep their order.
        render_until(w.sample);
        chip::opl2_write(*chip, w.reg, w.value);
    }
    // Carries the last notes through to the mix's end, so the solo steps line up with the mix
    // steps.
    render_until(total);
    steps.finish();
    return steps.steps();
}

double seconds_at(std::uint64_t sample) {
    return static_cast<double>(sample) / chip::CHIP_SAMPLE_RATE;
}

// Reads `samples`, which run_tune fills in its last loop; until then it is 0.
double tick_seconds(const Tick& t) {
    return t.samples / chip::CHIP_SAMPLE_RATE;
}

// An `end` at or past the last tick gives the length of the mix.
std::uint64_t pass_samples(const TuneRun& run, std::size_t end) {
    return end < run.ticks.size() ? run.ticks[end].first_sample : run.mix.size();
}

// Finds the first tick that starts after the sample and steps back one. With ticks at 700 and
// 2500, sample 2499 gives tick 0 and 2500 gives tick 1; samples before 700 also give 0.
std::size_t tick_at(const TuneRun& run, std::uint64_t sample) {
    const auto after =
        std::upper_bound(run.ticks.begin(), run.ticks.end(), sample,
                         [](std::uint64_t s, const Tick& t) { return s < t.first_sample; });
    return after == run.ticks.begin() ? 0 : static_cast<std::size_t>(after - run.ticks.begin() - 1);
}

// An index past the end is held to the last tick, so the run needs at least one. The caller fills
// in `detail`.
Finding finding_at(const TuneRun& run, std::size_t i, int channel, const char* check,
                   Severity severity) {
    const Tick& t = run.ticks[std::min(i, run.ticks.size() - 1)];
    Finding f;
    f.severity = severity;
    f.check = check;
    f.pattern = t.pattern;
    f.row = t.row;
    f.channel = channel;
    f.seconds = seconds_at(t.first_sample);
    return f;
}

// Plays the tune first, then renders the solos, then works out levels. The order is fixed: the
// solos need the finished write log, the tick starts and the mix length, and the levels need the
// solos' energy.
TuneRun run_tune(const music::CheckedModule& module, music::TickRatePair rate,
                 double tail_seconds) {
    const std::span<const std::uint8_t> bytes = module.bytes();
    TuneRun run;
    const music::Module m{bytes};
    for (std::size_t i = 0; i < music::TEXT_FIELD_SIZE && bytes[music::TITLE_OFFSET + i]; ++i)
        run.title += static_cast<char>(bytes[music::TITLE_OFFSET + i]);
    for (std::uint8_t n = 1; n <= music::INSTRUMENT_SLOTS; ++n) {
        InstrumentInfo& info = run.instruments[n - 1];
        const std::size_t at =
            music::INSTRUMENT_TABLE_OFFSET + music::INSTRUMENT_RECORD_SIZE * (n - 1u);
        for (std::size_t i = 0; i < music::INSTRUMENT_NAME_SIZE && bytes[at + i]; ++i)
            info.name += static_cast<char>(bytes[at + i]);
        const music::InstrumentRegisters r = music::instrument_registers(m, n);
        // The order is the one InstrumentInfo::registers promises: five modulator values, five
        // carrier values, then feedback and connection.
        info.registers = {r.mod_character,       r.mod_level,          r.mod_attack_decay,
                          r.mod_sustain_release, r.mod_waveform,       r.car_character,
                          r.car_level,           r.car_attack_decay,   r.car_sustain_release,
                          r.car_waveform,        r.feedback_connection};
    }
    // Two ticks pass in a + b frames, and a stored 0 counts as 256. With a = 2 and b = 3 that is
    // two ticks every five frames.
    run.ticks_per_second =
        2.0 * platform::FRAMES_PER_SECOND / ((rate.a ? rate.a : 256) + (rate.b ? rate.b : 256));

    const music::SongLoop loop = music::song_loop(module, rate);
    const std::uint64_t last_frame =
        loop.return_frame +
        static_cast<std::uint64_t>(std::ceil(tail_seconds * platform::FRAMES_PER_SECOND));

    chip::ChipBus bus;
    MixSamples mix(run.mix);
    WriteLog log;
    const chip::RegisterFile& regs = log.regs;
    // Both sinks are attached before the player starts, so writes made by start_tune are logged as
    // well and the solo chips begin from the same registers.
    bus.attach_samples(&mix);
    bus.attach_registers(&log);
    run.mix.reserve(chip::frame_start_sample(static_cast<std::uint32_t>(last_frame + 1)));

    music::Player player{&bus};
    auto block = std::make_unique<music::TuneBlock>();
    music::bind_tune(*block, module);
    music::start_tune(player, *block, rate);
    run.patterns = decode_patterns(m, block->state);
    const std::vector<PatternCells>& cells = run.patterns;
    // A live view: its fields move on with each player_clock_frame, so whatever describes the
    // coming tick is copied before that call.
    const music::PlayerState& s = block->state;
    const auto video = std::make_unique<platform::VideoState>();

    // The extra round past last_frame only announces its retrace to the bus and then leaves,
    // without clocking the player.
    for (std::uint64_t frame = 1; frame <= last_frame + 1; ++frame) {
        const auto f = static_cast<std::uint32_t>(frame);
        bus.retrace_begins(f, *video);
        if (frame > last_frame) break;
        // A tick falls on the frame that finds the countdown at 1. The test comes before the clock
        // call, which changes the countdown.
        if (player.tick_countdown != 1) {
            music::player_clock_frame(player);
            continue;
        }
        const std::uint8_t order = s.order_index, row = s.row_index;
        // The tick is not yet added, so size() is its index. Both frames from song_loop have to be
        // tick frames, or these indices stay 0.
        if (frame == loop.loop_frame) run.loop_tick = run.ticks.size();
        if (frame == loop.return_frame) run.return_tick = run.ticks.size();
        run.ticks.emplace_back();
        music::player_clock_frame(player);
        Tick& t = run.ticks.back();
        t.first_sample = chip::frame_start_sample(f);
        // The countdown within a row stands at its full value just after a row has been played, so
        // equality marks the row's first tick.
        t.row_tick = s.ticks_left == s.speed;
        if (t.row_tick || run.ticks.size() == 1) {
            t.order = order;
            t.pattern = music::order_pattern(m, order);
            t.row = row;
        } else {
            // Between rows the state may already point at the next row, so the position comes from
            // the tick before. The first tick has none and takes its own.
            const Tick& before = run.ticks[run.ticks.size() - 2];
            t.order = before.order;
            t.pattern = before.pattern;
            t.row = before.row;
        }
        t.speed = s.speed;
        for (int ch = 0; ch < CHANNELS; ++ch) {
            const music::ChannelState& c = s.channels[ch];
            ChannelTick& out = t.channels[ch];
            // Holds the key bit 0x20, the block in bits 2 to 4 and the top two bits of the
            // F-number. 0x32 reads as key on, block 4, high bits 2.
            const int b0 = regs[0xB0 + ch];
            const int character = carrier_character(regs, ch);
            out.pitch_hz = static_cast<float>(
                heard_frequency(regs[0xA0 + ch] | (b0 & 3) << 8, (b0 >> 2) & 7, character));
            out.key = (b0 & 0x20) != 0;
            if (c.porta_target != 0)
                out.target_hz =
                    static_cast<float>(linear_pitch_frequency(c.porta_target, character));
            out.instrument = c.instrument;
            out.effect = c.effect;
            out.parameter = c.parameter;
            out.effect_runs = (s.skip_count[ch] & 0x80) == 0;
            // The cell fields describe a row's first tick; on the others they keep their defaults.
            if (!t.row_tick) continue;
            const RowCell& cell = cells[t.pattern][ch][row];
            out.event = cell.event;
            out.note_start = cell.event && music::is_note_start(cell.e);
            if (cell.event) {
                out.note = cell.e.note;
                out.octave = cell.e.octave;
                // The row's own effect, even when a jump has moved the channel on.
                out.effect = cell.e.effect;
                out.parameter = cell.e.parameter;
            }
        }
    }
    // Must come before run.mix.size() is used, as the length of the solos and the end of the last
    // tick.
    bus.finish();

    // The nine solo renders, a few at a time.
    std::vector<double> energy(run.ticks.size() * CHANNELS);
    // Hands out channels one by one: each increment is atomic, so no channel is rendered twice,
    // and a thread that finishes early takes the next.
    std::atomic<int> next{0};
    auto worker = [&] {
        for (int ch; (ch = next++) < CHANNELS;)
            run.solo_steps[ch] = render_solo(ch, log.writes, run.ticks, run.mix.size(), energy);
    };
    std::vector<std::thread> threads;
    // The calling thread works too, hence one helper fewer: eight cores give three helpers. An
    // unknown count, reported as 0, is raised to 1 and gives none.
    const unsigned helpers = std::clamp(std::thread::hardware_concurrency(), 1u, SOLO_THREADS) - 1;
    for (unsigned i = 0; i < helpers; ++i) threads.emplace_back(worker);
    worker();
    for (std::thread& t : threads) t.join();

    const double ref = full_sine_rms();
    for (std::size_t i = 0; i < run.ticks.size(); ++i) {
        Tick& t = run.ticks[i];
        const std::uint64_t end =
            i + 1 < run.ticks.size() ? run.ticks[i + 1].first_sample : run.mix.size();
        t.samples = static_cast<std::uint32_t>(end - t.first_sample);
        for (int ch = 0; ch < CHANNELS; ++ch) {
            // Mean square over the tick; a tick without samples counts as silent instead of
            // dividing by zero.
            const double ms = t.samples ? energy[i * CHANNELS + ch] / t.samples : 0;
            // A ratio of powers, so the factor is 10 and the reference is squared: half the
            // reference's amplitude gives about -6 dB. Silence has no logarithm and takes the
            // floor of -200.
            t.channels[ch].level_db =
                ms > 0 ? static_cast<float>(10 * std::log10(ms / (ref * ref))) : -200.f;
        }
    }
    mix.steps.finish();
    run.mix_steps = mix.steps.steps();
    run.step_samples = mix.steps.step_samples();
    return run;
}

} // namespace md::lint
