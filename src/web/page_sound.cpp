// Resampling into the frame's batch and handing it over.
#include "web/page_sound.h"

#include "web/page_bridge.h"

#include "chip/chip_clock.h"

#include <cmath>

namespace md::web {

PageSound::PageSound(double output_rate) : rate_(output_rate) {
    // The frames and the output meet at 49716 Hz: the chip renders 49716 / 70 samples a frame.
    sinc_init(resampler_, chip::CHIP_FILE_RATE, output_rate);
}

void PageSound::write_samples(const std::int16_t* samples, std::size_t count) {
    count_ += sinc_process(resampler_, samples, count, pending_.data() + count_,
                           pending_.size() - count_);
}

void PageSound::retrace_begins(std::uint32_t, const platform::VideoState&) {
    if (count_ == 0) return;
    page_post_sound(pending_.data(), count_, position_);
    position_ += count_;
    count_ = 0;
}

void PageSound::skip_to(double seconds) {
    const auto target = static_cast<std::uint64_t>(std::ceil(seconds * rate_));
    if (target > position_) position_ = target;
}

} // namespace md::web
