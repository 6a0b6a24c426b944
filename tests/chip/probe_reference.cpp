// Probe log reading, rendering and the agreement measures for the reference probe tests.
#include "probe_reference.h"

#include "chip/trace_replay.h"
#include "lint/fft.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

namespace md::test {
namespace {

// Builds the value from the last byte back to the first, so the bytes 34 12 (hex) give 0x12, then
// 0x1234. The caller must make sure `bytes` bytes exist at `p`, and more than 4 would push the top
// ones out of the result.
std::uint32_t read_le(const unsigned char* p, int bytes) {
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | p[i];
    return v;
}

// Magnitude spectra of Hann-windowed blocks of 4096 samples, half-overlapping, concatenated.
std::vector<double> block_spectra(const std::vector<double>& x) {
    // Only whole blocks are used: 10000 samples give blocks at 0, 2048 and 4096, so 3 * 2048
    // values, and the tail is ignored. Fewer than 4096 samples give an empty result.
    constexpr std::size_t N = 4096;
    std::vector<double> out;
    std::vector<std::complex<double>> buf(N);
    for (std::size_t start = 0; start + N <= x.size(); start += N / 2) {
        for (std::size_t i = 0; i < N; ++i) {
            double w = 0.5 - 0.5 * std::cos(2.0 * M_PI * static_cast<double>(i) / N);
            buf[i] = x[start + i] * w;
        }
        lint::fft(buf);
        // The input is real, so the upper half of the spectrum mirrors the lower and would add
        // nothing.
        for (std::size_t i = 0; i < N / 2; ++i) out.push_back(std::abs(buf[i]));
    }
    return out;
}

// Pearson correlation: removing the means and dividing by both spreads makes the result
// independent of offset and positive scale. `b` must be at least as long as `a`, whose length
// drives the loops.
double correlation(const std::vector<double>& a, const std::vector<double>& b) {
    double ma = 0, mb = 0;
    for (std::size_t i = 0; i < a.size(); ++i) ma += a[i], mb += b[i];
    ma /= static_cast<double>(a.size());
    mb /= static_cast<double>(b.size());
    double sab = 0, saa = 0, sbb = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        sab += (a[i] - ma) * (b[i] - mb);
        saa += (a[i] - ma) * (a[i] - ma);
        sbb += (b[i] - mb) * (b[i] - mb);
    }
    // A constant input has no spread to divide by: two of them count as agreeing, one against a
    // varying input as unrelated. Empty inputs also end here, with 1.
    if (saa == 0 && sbb == 0) return 1.0;
    if (saa == 0 || sbb == 0) return 0.0;
    return sab / std::sqrt(saa * sbb);
}

} // namespace

// The first candidate holding a README.md wins, so the explicit folder variable goes before the
// places derived from the source tree. An empty string tells the caller that none was found.
std::string reference_folder() {
    namespace fs = std::filesystem;
    std::vector<fs::path> candidates;
    if (const char* env = std::getenv("MUSICDISK_CHIP_REFERENCE")) candidates.emplace_back(env);
    if (const char* src = std::getenv("MUSICDISK_SOURCE_DIR")) {
        fs::path root(src);
        candidates.push_back(root / "shared" / "chip-reference");
        candidates.push_back(root.parent_path() / "shared" / "chip-reference");
        candidates.push_back(root.parent_path().parent_path() / "shared" / "chip-reference");
    }
    for (const fs::path& p : candidates)
        if (fs::exists(p / "README.md")) return p.string();
    return "";
}

// A failed expectation marks the test as failed but does not stop this function, so the replay
// still runs on whatever was parsed.
std::vector<std::int16_t> replay_probe_log(const std::string& path) {
    std::ifstream in(path);
    EXPECT_TRUE(in) << "cannot read " << path;
    chip::TraceParse parsed = chip::parse_trace(in);
    EXPECT_EQ(parsed.error, "") << path;
    struct Recorder : platform::SampleSink {
        std::vector<std::int16_t> samples;
        void write_samples(const std::int16_t* s, std::size_t n) override {
            samples.insert(samples.end(), s, s + n);
        }
    } recorder;
    recorder.samples.reserve(chip::trace_samples(parsed.trace));
    chip::ChipBus bus;
    bus.attach_samples(&recorder);
    chip::replay_reference(bus, parsed.trace);
    // A member of a local is not moved implicitly on return; without the move the whole recording
    // would be copied.
    return std::move(recorder.samples);
}

// Walks the RIFF chunks to the first "data" chunk and reads it as 16-bit samples, whatever the
// format chunk says. A file without the RIFF mark or a data chunk gives an empty vector.
std::vector<std::int16_t> read_wav_samples(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
    if (bytes.size() < 12 || std::string(bytes.begin(), bytes.begin() + 4) != "RIFF") return {};
    std::size_t pos = 12;
    while (pos + 8 <= bytes.size()) {
        std::string id(bytes.begin() + static_cast<long>(pos),
                       bytes.begin() + static_cast<long>(pos) + 4);
        std::uint32_t size = read_le(&bytes[pos + 4], 4);
        if (id == "data") {
            // A declared size beyond the end of the file is cut to the bytes present, and an odd
            // last byte is dropped.
            std::size_t n = std::min<std::size_t>(size, bytes.size() - pos - 8) / 2;
            std::vector<std::int16_t> samples(n);
            for (std::size_t i = 0; i < n; ++i)
                samples[i] = static_cast<std::int16_t>(read_le(&bytes[pos + 8 + 2 * i], 2));
            return samples;
        }
        // Chunks are padded to an even length: a size of 5 moves on by 8 + 5 + 1 = 14 bytes.
        pos += 8 + size + (size & 1);
    }
    return {};
}

Agreement compare(const std::vector<std::int16_t>& reference, const std::vector<std::int16_t>& ours,
                  int max_lag) {
    // Only the common length is compared, so a difference in length does not show in the result.
    const long n = static_cast<long>(std::min(reference.size(), ours.size()));
    // ours[i - lag] set against reference[i], 0 outside ours.
    auto shifted = [&](long i, int lag) {
        long j = i - lag;
        return (j >= 0 && j < n) ? static_cast<double>(ours[static_cast<std::size_t>(j)]) : 0.0;
    };
    std::size_t same = 0;
    for (long i = 0; i < n; ++i)
        same += reference[static_cast<std::size_t>(i)] == ours[static_cast<std::size_t>(i)];
    const double identical = n == 0 ? 1.0 : static_cast<double>(same) / static_cast<double>(n);
    // An exact match, or an empty input, needs no lag search.
    if (same == static_cast<std::size_t>(n))
        return {std::numeric_limits<double>::infinity(), 0, 1.0, 1.0, 1.0};
    Agreement best{-std::numeric_limits<double>::infinity(), 0, 0.0, identical, 0.0};
    // Lags nearest 0 first, so that a tie keeps the smaller one.
    for (int k = 0; k <= 2 * max_lag; ++k) {
        // k = 0, 1, 2, 3, 4 gives lags 0, 1, -1, 2, -2. A positive lag means ours runs early: at
        // lag 2, ours[8] meets reference[10].
        int lag = (k & 1) ? (k + 1) / 2 : -(k / 2);
        double rr = 0, ro = 0, oo = 0;
        for (long i = 0; i < n; ++i) {
            double r = reference[static_cast<std::size_t>(i)], o = shifted(i, lag);
            rr += r * r, ro += r * o, oo += o * o;
        }
        // The least-squares gain, which leaves the smallest error at this lag, so a plain level
        // difference does not count against ours.
        double gain = oo > 0 ? ro / oo : 0.0;
        double error = 0;
        for (long i = 0; i < n; ++i) {
            double e = reference[static_cast<std::size_t>(i)] - gain * shifted(i, lag);
            error += e * e;
        }
        double snr;
        if (error == 0)
            snr = std::numeric_limits<double>::infinity();
        else if (rr == 0)
            snr = -std::numeric_limits<double>::infinity();
        else
            snr = 10.0 * std::log10(rr / error);
        if (snr > best.snr_db || k == 0) best = {snr, lag, gain, identical, 0.0};
    }
    std::vector<double> r(static_cast<std::size_t>(n)), o(static_cast<std::size_t>(n));
    for (long i = 0; i < n; ++i) {
        r[static_cast<std::size_t>(i)] = reference[static_cast<std::size_t>(i)];
        o[static_cast<std::size_t>(i)] = shifted(i, best.lag);
    }
    // Ours is aligned by the best lag but not scaled by the gain, as the correlation ignores a
    // positive scale.
    best.spectral_correlation = correlation(block_spectra(r), block_spectra(o));
    return best;
}

} // namespace md::test
