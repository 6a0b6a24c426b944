// Resampling through libsoxr (16-bit integer in and out, high quality).
#include "outputs/resampler.h"

#include <soxr.h>

#include "outputs/output_error.h"
#include <string>

namespace md::outputs {

Resampler::Resampler(platform::SampleSink& out, double output_rate, double input_rate,
                     ResamplerPhase phase)
    : out_(out) {
    soxr_error_t error = nullptr;
    soxr_io_spec_t io = soxr_io_spec(SOXR_INT16_I, SOXR_INT16_I);
    // No dither on the 16-bit output: libsoxr's dither differs from run to run, and the same run
    // must write the same file (a window run writes what a headless run of the same script does).
    io.flags |= SOXR_NO_DITHER;
    soxr_quality_spec_t quality =
        soxr_quality_spec(SOXR_HQ, phase == ResamplerPhase::Minimum ? SOXR_MINIMUM_PHASE : 0);
    converter_ = soxr_create(input_rate, output_rate, 1, &error, &io, &quality, nullptr);
    if (error != nullptr || converter_ == nullptr)
        throw OutputError{std::string("cannot resample: ") + (error ? error : "soxr")};
}

Resampler::~Resampler() {
    finish();
}

void Resampler::write_samples(const std::int16_t* samples, std::size_t count) {
    if (converter_ == nullptr) return;
    while (count > 0) {
        std::size_t used = 0, made = 0;
        soxr_process(converter_, samples, count, &used, buffer_.data(), buffer_.size(), &made);
        if (made > 0) out_.write_samples(buffer_.data(), made);
        samples += used;
        count -= used;
        if (used == 0 && made == 0) break;
    }
}

void Resampler::finish() {
    if (converter_ == nullptr) return;
    for (;;) {
        std::size_t made = 0;
        soxr_process(converter_, nullptr, 0, nullptr, buffer_.data(), buffer_.size(), &made);
        if (made == 0) break;
        out_.write_samples(buffer_.data(), made);
    }
    soxr_delete(converter_);
    converter_ = nullptr;
}

} // namespace md::outputs
