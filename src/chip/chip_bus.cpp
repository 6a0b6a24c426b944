// The chip on its modelled bus: bus time from status reads, samples rendered up to each write,
// the rest of a frame at its retrace. Allocation-free after construction.
#include "chip/chip_bus.h"

#include <algorithm>

namespace md::chip {

ChipBus::ChipBus(bool chip_present) : present_(chip_present) {
    opl2_reset(chip_);
}

void ChipBus::opl_select(std::uint8_t reg) {
    selected_ = reg;
}

void ChipBus::opl_data(std::uint8_t value) {
    if (!present_ || finished_) return;
    // The write arrives at a master clock of its sample's period: that decides which slots take
    // it in this sample and which in the next.
    std::uint64_t clocks = bus_clocks(bus_time_us_);
    std::uint64_t at = frame_start_ + clocks / CLOCKS_PER_SAMPLE;
    int arrival = static_cast<int>(clocks % CLOCKS_PER_SAMPLE);
    write_at_sample(at, selected_, value, arrival);
}

void ChipBus::write_at_sample(std::uint64_t sample, std::uint8_t reg, std::uint8_t value,
                              int arrival) {
    if (!present_ || finished_) return;
    std::uint64_t now = std::max(rendered_, sample);
    if (now != sample) arrival = 0; // pushed back behind samples already rendered
    render_until(now);
    opl2_write(chip_, reg, value, arrival);
    if (registers_ != nullptr) registers_->register_written(now, reg, value);
}

std::uint8_t ChipBus::opl_status() {
    ++bus_time_us_;
    return present_ ? opl2_status(chip_) : 0xFF;
}

void ChipBus::retrace_begins(std::uint32_t frame, const platform::VideoState&) {
    if (finished_) return;
    std::uint64_t start = frame_start_sample(frame);
    render_until(start);
    flush();
    // A frame whose writes ran past its end pushes the next one back.
    frame_start_ = std::max(start, rendered_);
    bus_time_us_ = 0;
}

void ChipBus::finish() {
    if (finished_) return;
    flush();
    finished_ = true;
}

void ChipBus::render_until(std::uint64_t sample) {
    if (samples_ == nullptr && rendered_ < sample) {
        // Nobody hears these samples (a run with no sound output): time moves on without them.
        rendered_ = sample;
        buffered_ = 0;
        return;
    }
    while (rendered_ < sample) {
        std::size_t room = buffer_.size() - buffered_;
        std::size_t count =
            static_cast<std::size_t>(std::min<std::uint64_t>(room, sample - rendered_));
        std::int16_t* out = buffer_.data() + buffered_;
        if (present_)
            opl2_generate(chip_, out, count);
        else
            std::fill(out, out + count, std::int16_t{0});
        buffered_ += count;
        rendered_ += count;
        if (buffered_ == buffer_.size()) flush();
    }
}

void ChipBus::flush() {
    if (buffered_ != 0 && samples_ != nullptr) samples_->write_samples(buffer_.data(), buffered_);
    buffered_ = 0;
}

} // namespace md::chip
