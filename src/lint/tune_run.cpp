// run_tune: the player is driven frame by frame as the clock drives it in the program, on the
// emulated chip's timed bus, so every write lands on the sample it lands on in the program; the
// bus hands each write, stamped, to the nine solo chips too.
#include "lint/tune_run.h"

#include "chip/chip_bus.h"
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
#include <cmath>
#include <memory>
#include <utility>

namespace md::lint {
namespace {

// The nine one-channel renders: each write the bus lands on the mix chip goes, at the same
// sample, to the solo chip of its channel (chip-wide registers to all nine). Each solo sample's
// energy is added to the tick it falls in.
class SoloRenders : public platform::RegisterSink {
  public:
    SoloRenders(TuneRun& run, chip::RegisterFile& regs) : run_(run), regs_(regs) {
        for (chip::Opl2& c : chips_) chip::opl2_reset(c);
        steps_.reserve(CHANNELS);
        for (int ch = 0; ch < CHANNELS; ++ch) steps_.emplace_back(platform::CHIP_SAMPLE_RATE);
    }
    void register_written(std::uint64_t sample, std::uint8_t reg, std::uint8_t value) override;
    // Renders every solo chip up to `sample`.
    void render_until(std::uint64_t sample) {
        for (int ch = 0; ch < CHANNELS; ++ch) render(ch, sample);
    }
    void finish() {
        for (LoudnessSteps& s : steps_) s.finish();
    }
    std::vector<double> energy; // per tick, per channel: tick * CHANNELS + ch
    std::vector<LoudnessSteps> steps_;

  private:
    void render(int ch, std::uint64_t sample);

    TuneRun& run_;
    chip::RegisterFile& regs_;
    std::array<chip::Opl2, CHANNELS> chips_{};
    std::array<std::uint64_t, CHANNELS> rendered_{};
    std::array<std::int16_t, 1024> buffer_{};
};

// The mix as the bus renders it.
class MixSamples : public platform::SampleSink {
  public:
    MixSamples(std::vector<std::int16_t>& mix) : mix_(mix), steps(platform::CHIP_SAMPLE_RATE) {}
    void write_samples(const std::int16_t* samples, std::size_t count) override {
        mix_.insert(mix_.end(), samples, samples + count);
        steps.add(samples, count);
    }

  private:
    std::vector<std::int16_t>& mix_;

  public:
    LoudnessSteps steps;
};

// The channel a register belongs to, or -1 for the chip-wide ones (0x01, 0x08, 0xBD, ...).
int register_channel(std::uint8_t reg) {
    const int group = reg & 0xE0;
    if (group == 0x20 || group == 0x40 || group == 0x60 || group == 0x80 || group == 0xE0) {
        const int slot = chip::offset_slot(reg & 0x1F);
        return slot < 0 ? -1 : chip::slot_channel(slot);
    }
    const int high = reg & 0xF0;
    if ((high == 0xA0 || high == 0xB0 || high == 0xC0) && (reg & 0x0F) < CHANNELS)
        return reg & 0x0F;
    return -1;
}

std::vector<PatternCells> decode_patterns(const music::Module& m, const music::PlayerState& s) {
    std::vector<PatternCells> out(music::last_pattern(m) + 1u);
    for (std::size_t p = 0; p < out.size(); ++p) {
        for (int ch = 0; ch < CHANNELS; ++ch) {
            music::Position at = s.track_positions[music::pattern_track(m, p, ch)];
            for (int row = 0; row < music::ROWS_PER_PATTERN;) {
                const music::TrackEntry entry = music::decode_event(m, at);
                at += entry.length;
                if (entry.is_run) {
                    row += entry.run_rows;
                    continue;
                }
                music::Event e = entry.event;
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
        chip::opl2_write(*chip, 0xB0, 0x32);
        std::vector<std::int16_t> out(20000);
        chip::opl2_generate(*chip, out.data(), out.size());
        double sum = 0;
        for (std::size_t i = 10000; i < out.size(); ++i) sum += double(out[i]) * out[i];
        return std::sqrt(sum / 10000.0);
    }();
    return rms;
}

double carrier_character(const chip::RegisterFile& regs, int ch) {
    return regs[0x20 + chip::OPERATOR_OFFSETS[ch] + 3];
}

} // namespace

void SoloRenders::register_written(std::uint64_t sample, std::uint8_t reg, std::uint8_t value) {
    regs_[reg] = value;
    const int channel = register_channel(reg);
    for (int ch = 0; ch < CHANNELS; ++ch) {
        if (channel >= 0 && ch != channel) continue;
        render(ch, sample);
        chip::opl2_write(chips_[ch], reg, value);
    }
}

void SoloRenders::render(int ch, std::uint64_t sample) {
    while (rendered_[ch] < sample) {
        const std::size_t count = static_cast<std::size_t>(
            std::min<std::uint64_t>(buffer_.size(), sample - rendered_[ch]));
        chip::opl2_generate(chips_[ch], buffer_.data(), count);
        steps_[ch].add(buffer_.data(), count);
        // Samples before the first tick belong to no tick; the current tick is the last one.
        if (!run_.ticks.empty()) {
            double sum = 0;
            for (std::size_t i = 0; i < count; ++i) sum += double(buffer_[i]) * buffer_[i];
            energy[(run_.ticks.size() - 1) * CHANNELS + ch] += sum;
        }
        rendered_[ch] += count;
    }
}

double seconds_at(std::uint64_t sample) {
    return static_cast<double>(sample) / platform::CHIP_SAMPLE_RATE;
}

double tick_seconds(const Tick& t) {
    return t.samples / platform::CHIP_SAMPLE_RATE;
}

TuneRun run_tune(std::span<const std::uint8_t> bytes, music::TickRatePair rate,
                 double tail_seconds) {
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
        info.registers = {r.mod_character,       r.mod_level,          r.mod_attack_decay,
                          r.mod_sustain_release, r.mod_waveform,       r.car_character,
                          r.car_level,           r.car_attack_decay,   r.car_sustain_release,
                          r.car_waveform,        r.feedback_connection};
    }
    run.ticks_per_second =
        2.0 * music::FRAMES_PER_SECOND / ((rate.a ? rate.a : 256) + (rate.b ? rate.b : 256));

    const music::SongLoop loop = music::song_loop(bytes, rate);
    const std::uint64_t last_frame =
        loop.return_frame +
        static_cast<std::uint64_t>(std::ceil(tail_seconds * music::FRAMES_PER_SECOND));

    chip::RegisterFile regs{};
    chip::ChipBus bus;
    MixSamples mix(run.mix);
    auto solo = std::make_unique<SoloRenders>(run, regs);
    bus.attach_samples(&mix);
    bus.attach_registers(solo.get());
    run.mix.reserve(chip::frame_start_sample(static_cast<std::uint32_t>(last_frame + 1)));

    music::Player player{&bus};
    auto block = std::make_unique<music::TuneBlock>();
    music::bind_tune(*block, bytes);
    player.active_rate_pair = rate;
    player.tick_countdown = rate.a;
    player.rate_toggle = 0;
    music::start_tune(player, *block);
    run.patterns = decode_patterns(m, block->state);
    const std::vector<PatternCells>& cells = run.patterns;
    const music::PlayerState& s = block->state;
    const auto video = std::make_unique<platform::VideoState>();

    for (std::uint64_t frame = 1; frame <= last_frame + 1; ++frame) {
        const auto f = static_cast<std::uint32_t>(frame);
        bus.retrace_begins(f, *video);
        solo->render_until(chip::frame_start_sample(f));
        if (frame > last_frame) break;
        if (player.tick_countdown != 1) {
            music::player_clock_frame(player);
            continue;
        }
        // A tick: its record opens before the writes so that their samples count to it.
        const std::uint8_t order = s.order_index, row = s.row_index;
        if (frame == loop.loop_frame) run.loop_tick = run.ticks.size();
        if (frame == loop.return_frame) run.return_tick = run.ticks.size();
        run.ticks.emplace_back();
        solo->energy.resize(run.ticks.size() * CHANNELS);
        music::player_clock_frame(player);
        Tick& t = run.ticks.back();
        t.first_sample = chip::frame_start_sample(f);
        t.row_tick = s.ticks_left == s.speed;
        if (t.row_tick || run.ticks.size() == 1) {
            t.order = order;
            t.pattern = music::order_pattern(m, order);
            t.row = row;
        } else {
            const Tick& before = run.ticks[run.ticks.size() - 2];
            t.order = before.order;
            t.pattern = before.pattern;
            t.row = before.row;
        }
        t.speed = s.speed;
        for (int ch = 0; ch < CHANNELS; ++ch) {
            const music::ChannelState& c = s.channels[ch];
            ChannelTick& out = t.channels[ch];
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
    bus.finish();
    solo->finish();

    const double ref = full_sine_rms();
    for (std::size_t i = 0; i < run.ticks.size(); ++i) {
        Tick& t = run.ticks[i];
        const std::uint64_t end =
            i + 1 < run.ticks.size() ? run.ticks[i + 1].first_sample : run.mix.size();
        t.samples = static_cast<std::uint32_t>(end - t.first_sample);
        for (int ch = 0; ch < CHANNELS; ++ch) {
            const double ms = t.samples ? solo->energy[i * CHANNELS + ch] / t.samples : 0;
            t.channels[ch].level_db =
                ms > 0 ? static_cast<float>(10 * std::log10(ms / (ref * ref))) : -200.f;
        }
    }
    mix.steps.finish();
    run.mix_steps = mix.steps.steps();
    run.step_samples = mix.steps.step_samples();
    for (int ch = 0; ch < CHANNELS; ++ch) run.solo_steps[ch] = solo->steps_[ch].steps();
    return run;
}

} // namespace md::lint
