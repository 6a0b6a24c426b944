// WAV output: a 44-byte RIFF header (PCM, mono, 16-bit) followed by little-endian samples.
#include "outputs/wav_writer.h"

#include <algorithm>
#include <array>
#include <stdexcept>

namespace md {
namespace {

constexpr std::uint32_t HEADER_BYTES = 44;
// The largest data chunk a RIFF size field can describe.
constexpr std::uint64_t MAX_DATA_BYTES = 0xFFFFFFFFull - (HEADER_BYTES - 8);

void put_u16(unsigned char* p, std::uint32_t v) {
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
}
void put_u32(unsigned char* p, std::uint32_t v) {
    put_u16(p, v & 0xFFFF);
    put_u16(p + 2, v >> 16);
}

// The RIFF size counts what follows its own field, so it is the 44 header bytes less 8, plus the
// data: 1000 samples make 2000 data bytes and a RIFF size of 2036.
std::array<unsigned char, HEADER_BYTES> header(std::uint32_t rate, std::uint32_t data_bytes) {
    std::array<unsigned char, HEADER_BYTES> h{};
    auto* p = h.data();
    std::copy_n("RIFF", 4, p);
    put_u32(p + 4, 36 + data_bytes);
    std::copy_n("WAVEfmt ", 8, p + 8);
    put_u32(p + 16, 16); // fmt chunk size
    put_u16(p + 20, 1);  // PCM
    put_u16(p + 22, 1);  // mono
    put_u32(p + 24, rate);
    put_u32(p + 28, rate * 2); // bytes per second
    put_u16(p + 32, 2);        // bytes per frame
    put_u16(p + 34, 16);       // bits per sample
    std::copy_n("data", 4, p + 36);
    put_u32(p + 40, data_bytes);
    return h;
}

} // namespace

WavWriter::WavWriter(const std::string& path, std::uint32_t sample_rate)
    : sample_rate_(sample_rate) {
    file_ = std::fopen(path.c_str(), "wb");
    if (file_ == nullptr) throw std::runtime_error("cannot write " + path);
    // The length is unknown yet, so a header with zero data bytes holds the place until close()
    // overwrites it.
    auto h = header(sample_rate_, 0);
    std::fwrite(h.data(), 1, h.size(), file_);
}

WavWriter::~WavWriter() {
    close();
}

void WavWriter::write_samples(const std::int16_t* samples, std::size_t count) {
    if (file_ == nullptr) return;
    // Room is counted in samples of two bytes, at most 2147483629 in one file. Samples beyond that
    // are dropped, which keeps both header sizes within 32 bits and this subtraction from
    // wrapping.
    std::size_t room = static_cast<std::size_t>((MAX_DATA_BYTES / 2) - samples_);
    if (count > room) count = room;
    std::array<unsigned char, 4096> bytes;
    for (std::size_t done = 0; done < count;) {
        // The buffer takes 2048 samples a pass, so 5000 go out as 2048, 2048 and 904.
        std::size_t n = std::min(count - done, bytes.size() / 2);
        for (std::size_t i = 0; i < n; ++i)
            put_u16(&bytes[2 * i], static_cast<std::uint16_t>(samples[done + i]));
        std::fwrite(bytes.data(), 1, 2 * n, file_);
        done += n;
    }
    samples_ += count;
}

void WavWriter::close() {
    if (file_ == nullptr) return;
    auto h = header(sample_rate_, static_cast<std::uint32_t>(samples_ * 2));
    // The new header has the same 44 bytes as the first one, so the samples behind it stay
    // untouched.
    std::fseek(file_, 0, SEEK_SET);
    std::fwrite(h.data(), 1, h.size(), file_);
    std::fclose(file_);
    // Null makes a second call return at once, as when the destructor follows an explicit close().
    file_ = nullptr;
}

} // namespace md
