// Speed of the emulated chip: nine, three, one and no busy channels rendered by the core, the same
// through the timed bus with a frame's worth of register writes every 1/70 s, and that into a WAV
// file.
#include "chip/chip_bus.h"
#include "chip/opl2.h"
#include "outputs/sound_file.h"
#include "platform/video_state.h"

#include <benchmark/benchmark.h>

#include <array>
#include <vector>

namespace {

using namespace md::chip;

// `channels` channels (0..9) set up with a mix of FM, additive, feedback, tremolo, vibrato and
// waveforms, then keyed once every slot has taken the set-up, sustained so that they stay busy;
// the others stay silent.
void key_channels(md::chip::Opl2& chip, int channels) {
    md::chip::opl2_write(chip, 0x01, 0x20);
    md::chip::opl2_write(chip, 0xBD, 0xC0);
    auto w = [&](int reg, int value) {
        md::chip::opl2_write(chip, static_cast<std::uint8_t>(reg),
                             static_cast<std::uint8_t>(value));
    };
    for (int ch = 0; ch < channels; ++ch) {
        int m = md::chip::OPERATOR_OFFSETS[static_cast<std::size_t>(ch)], c = m + 3;
        w(0x20 + m, 0x21 | (ch & 1 ? 0x80 : 0) | (ch & 2 ? 0x40 : 0) | (ch % 4));
        w(0x20 + c, 0x21 | (ch & 4 ? 0x40 : 0));
        w(0x40 + m, 0x10 + ch);
        w(0x40 + c, 0x04);
        w(0x60 + m, 0xF2);
        w(0x60 + c, 0xF3);
        w(0x80 + m, 0x35);
        w(0x80 + c, 0x25);
        w(0xE0 + m, ch % 4);
        w(0xE0 + c, (ch + 1) % 4);
        w(0xC0 + ch, ((ch % 8) << 1) | (ch == 4 ? 1 : 0));
        w(0xA0 + ch, 0x44 + 17 * ch);
    }
    std::array<std::int16_t, md::chip::MAX_TAKE_DELAY + 1> settle{};
    md::chip::opl2_generate(chip, settle.data(), settle.size());
    for (int ch = 0; ch < channels; ++ch) w(0xB0 + ch, 0x20 | ((2 + ch % 5) << 2) | 1);
}

// Args: busy channels, samples a call.
void BM_Core_BusyChannels(benchmark::State& state) {
    md::chip::Opl2 chip;
    md::chip::opl2_reset(chip);
    key_channels(chip, static_cast<int>(state.range(0)));
    std::vector<std::int16_t> out(static_cast<std::size_t>(state.range(1)));
    for (auto _ : state) {
        md::chip::opl2_generate(chip, out.data(), out.size());
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(1));
    state.counters["ns_per_sample"] = benchmark::Counter(
        static_cast<double>(state.iterations() * state.range(1)),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
}
BENCHMARK(BM_Core_BusyChannels)
    ->Args({9, 711})
    ->Args({9, md::chip::CHIP_FILE_RATE})
    ->Args({3, md::chip::CHIP_FILE_RATE})
    ->Args({1, md::chip::CHIP_FILE_RATE})
    ->Args({0, md::chip::CHIP_FILE_RATE});

// Busy frames on the bus into `sink`: nine sounding channels, 16 writes a frame.
void run_bus_frames(benchmark::State& state, md::platform::SampleSink& sink) {
    md::chip::ChipBus bus;
    bus.attach_samples(&sink);
    md::platform::VideoState video;
    std::uint32_t frame = 1;
    auto write = [&](std::uint8_t reg, std::uint8_t value) {
        bus.opl_select(reg);
        for (int i = 0; i < 6; ++i) bus.opl_status();
        bus.opl_data(value);
        for (int i = 0; i < 22; ++i) bus.opl_status();
    };
    bus.retrace_begins(frame++, video);
    write(0x01, 0x20);
    for (int ch = 0; ch < 9; ++ch) {
        int c = md::chip::OPERATOR_OFFSETS[ch] + 3;
        write(static_cast<std::uint8_t>(0x20 + c), 0x21);
        write(static_cast<std::uint8_t>(0x40 + c), 0x00);
        write(static_cast<std::uint8_t>(0x60 + c), 0xF2);
        write(static_cast<std::uint8_t>(0x40 + md::chip::OPERATOR_OFFSETS[ch]), 0x10);
        write(static_cast<std::uint8_t>(0x60 + md::chip::OPERATOR_OFFSETS[ch]), 0xF2);
    }
    std::uint64_t samples = 0;
    for (auto _ : state) {
        std::uint64_t before = bus.samples_rendered();
        // A busy frame: 16 writes (a note on one channel, pitch on two others).
        for (int k = 0; k < 16; ++k) {
            int ch = (frame + k) % 9;
            write(static_cast<std::uint8_t>(0xA0 + ch), static_cast<std::uint8_t>(0x44 + k));
            write(static_cast<std::uint8_t>(0xB0 + ch), 0x31);
        }
        bus.retrace_begins(frame++, video);
        samples += bus.samples_rendered() - before;
    }
    bus.finish();
    state.SetItemsProcessed(static_cast<std::int64_t>(samples));
    state.counters["ns_per_sample"] = benchmark::Counter(
        static_cast<double>(samples), benchmark::Counter::kIsRate | benchmark::Counter::kInvert,
        benchmark::Counter::kIs1000);
    // Seconds of sound per second of work.
    state.counters["times_real_time"] = benchmark::Counter(
        static_cast<double>(samples) / md::chip::CHIP_FILE_RATE, benchmark::Counter::kIsRate);
}

void BM_Bus_FramesWithWrites(benchmark::State& state) {
    struct Null : md::platform::SampleSink {
        void write_samples(const std::int16_t*, std::size_t) override {}
    } sink;
    run_bus_frames(state, sink);
}
BENCHMARK(BM_Bus_FramesWithWrites);

void BM_Bus_FramesIntoWavFile(benchmark::State& state) {
    md::outputs::SoundFileWriter wav("/tmp/musicdisk_chip_bench.wav",
                                     "/tmp/musicdisk_chip_bench.wav", md::outputs::SoundFormat::Wav,
                                     md::chip::CHIP_FILE_RATE);
    run_bus_frames(state, wav);
}
BENCHMARK(BM_Bus_FramesIntoWavFile);
} // namespace
