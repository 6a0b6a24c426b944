// The gain of sample i in the fade is (length - i) / length: the last sample of the fade is at
// 1 / length, the next one silent.
#include "outputs/fade_out.h"

#include <algorithm>

namespace md::outputs {

FadeOut::FadeOut(platform::SampleSink& out, std::uint64_t start, std::uint64_t length)
    : out_(out), start_(start), length_(std::max<std::uint64_t>(length, 1)) {}

void FadeOut::write_samples(const std::int16_t* samples, std::size_t count) {
    while (count > 0) {
        if (position_ < start_) { // before the fade: passed through as they are
            const auto n =
                static_cast<std::size_t>(std::min<std::uint64_t>(count, start_ - position_));
            out_.write_samples(samples, n);
            samples += n, count -= n, position_ += n;
            continue;
        }
        const std::size_t n = std::min(count, buffer_.size());
        for (std::size_t i = 0; i < n; ++i) {
            const std::uint64_t into = position_ + i - start_;
            const std::uint64_t left = into < length_ ? length_ - into : 0;
            buffer_[i] = static_cast<std::int16_t>(samples[i] * static_cast<std::int64_t>(left) /
                                                   static_cast<std::int64_t>(length_));
        }
        out_.write_samples(buffer_.data(), n);
        samples += n, count -= n, position_ += n;
    }
}

} // namespace md::outputs
