// The emulated chip on a modelled bus: the three port operations, with each status read standing
// for about 1 us of chip time, and the chip's samples rendered as that time passes, so that writes
// land in time order within a frame. Frame by frame it hands the samples to a SampleSink and
// every write, stamped with its sample, to a RegisterSink. It does no file or device output itself.
#pragma once

#include "chip/chip_clock.h"
#include "chip/opl2.h"
#include "platform/audio_sink.h"
#include "platform/frame_observer.h"
#include "platform/opl_port.h"
#include "platform/vga_port.h"

#include <array>
#include <cstdint>

namespace md::chip {

// Chip samples in display frame `frame` (1, 2, ...) begin at this sample: CHIP_FILE_RATE / 70 per
// frame, the fraction carried.
constexpr std::uint64_t frame_start_sample(std::uint32_t frame) {
    return frame == 0 ? 0
                      : (static_cast<std::uint64_t>(frame - 1) * CHIP_FILE_RATE) /
                            platform::FRAMES_PER_SECOND;
}

// Master clocks that `microseconds` of bus time span.
constexpr std::uint64_t bus_clocks(std::uint64_t microseconds) {
    return microseconds * CHIP_CLOCK_HZ / 1000000ULL;
}

// Chip samples that `microseconds` of bus time span.
constexpr std::uint64_t bus_samples(std::uint64_t microseconds) {
    return microseconds * CHIP_CLOCK_HZ / (CLOCKS_PER_SAMPLE * 1000000ULL);
}

class ChipBus : public platform::OplPort, public platform::FrameObserver {
  public:
    // An absent chip reads 0xFF, ignores writes and sounds as silence.
    explicit ChipBus(bool chip_present = true);

    // Where the samples and the register writes go; either may be null (nothing is sent). With no
    // sample sink the chip computes no samples at all: bus time still passes and writes still land.
    void attach_samples(platform::SampleSink* sink) { samples_ = sink; }
    void attach_registers(platform::RegisterSink* sink) { registers_ = sink; }
    // The sink attached now (so that another can be put in front of it).
    platform::SampleSink* attached_samples() const { return samples_; }

    void opl_select(std::uint8_t reg) override;
    void opl_data(std::uint8_t value) override;
    std::uint8_t opl_status() override;

    // A write that reaches the chip at `sample` (at master clock `arrival` of its period), as a
    // captured schedule has it, instead of at the bus time the port's reads have spent. A sample
    // already rendered is taken as the next one.
    void write_at_sample(std::uint64_t sample, std::uint8_t reg, std::uint8_t value,
                         int arrival = DEFAULT_ARRIVAL);

    // Frame `frame` begins: renders the rest of the frame before it and sends what is rendered.
    void retrace_begins(std::uint32_t frame, const platform::VideoState& video) override;

    // Sends whatever is rendered and not yet sent; renders nothing more, now or later.
    void finish();

    // Samples rendered so far (sent or waiting to be sent).
    std::uint64_t samples_rendered() const { return rendered_; }
    const Opl2& chip() const { return chip_; }
    // Which channels reach the output sum (bit n: channel n); the rest is untouched.
    void set_heard_channels(std::uint32_t mask) {
        chip_.heard_channels = mask & ALL_CHANNELS_HEARD;
    }

  private:
    void render_until(std::uint64_t sample);
    void flush();

    Opl2 chip_;
    bool present_;
    bool finished_ = false;
    std::uint8_t selected_ = 0;
    std::uint64_t frame_start_ = 0; // first sample of the current frame
    std::uint64_t bus_time_us_ = 0; // bus time since the frame began
    std::uint64_t rendered_ = 0;
    platform::SampleSink* samples_ = nullptr;
    platform::RegisterSink* registers_ = nullptr;
    std::array<std::int16_t, 1024> buffer_{};
    std::size_t buffered_ = 0;
};

} // namespace md::chip
