// VGM output: commands streamed after a header-sized gap, then the end command, the GD3 tags,
// and the header written last over the gap.
#include "outputs/vgm_writer.h"

#include <array>
#include <stdexcept>
#include <vector>

namespace md {
namespace {

void put_u32(unsigned char* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
}

// A tag string as GD3 keeps it: UTF-16LE, ending in a 0 character. The texts are taken as
// Latin-1 bytes (the program's own texts are ASCII).
void put_tag(std::vector<unsigned char>& out, const std::string& text) {
    for (unsigned char c : text) {
        out.push_back(c);
        out.push_back(0);
    }
    out.push_back(0);
    out.push_back(0);
}

} // namespace

VgmWriter::VgmWriter(const std::string& path, const std::string& title, const std::string& author)
    : title_(title), author_(author) {
    file_ = std::fopen(path.c_str(), "wb");
    if (file_ == nullptr) throw std::runtime_error("cannot write " + path);
    std::array<unsigned char, VGM_HEADER_BYTES> gap{};
    std::fwrite(gap.data(), 1, gap.size(), file_);
}

VgmWriter::~VgmWriter() {
    close();
}

void VgmWriter::put(std::uint8_t byte) {
    std::fputc(byte, file_);
    ++bytes_;
}

void VgmWriter::wait_until(std::uint64_t sample) {
    if (sample > last_sample_) last_sample_ = sample;
    std::uint64_t target = vgm_samples(last_sample_);
    while (waited_ < target) {
        std::uint64_t n = target - waited_;
        if (n > 0xFFFF) n = 0xFFFF;
        if (n <= 16) {
            put(static_cast<std::uint8_t>(0x70 + n - 1)); // wait n samples
        } else if (n == 735) {
            put(0x62); // a 60th of a second
        } else if (n == 882) {
            put(0x63); // a 50th of a second
        } else {
            put(0x61);
            put(static_cast<std::uint8_t>(n));
            put(static_cast<std::uint8_t>(n >> 8));
        }
        waited_ += n;
    }
}

void VgmWriter::register_written(std::uint64_t sample, std::uint8_t reg, std::uint8_t value) {
    if (file_ == nullptr) return;
    wait_until(sample);
    put(0x5A); // YM3812 write
    put(reg);
    put(value);
}

void VgmWriter::mark_loop(std::uint64_t sample) {
    if (file_ == nullptr || looped_) return;
    wait_until(sample);
    looped_ = true;
    loop_offset_ = VGM_HEADER_BYTES + bytes_;
    loop_waited_ = waited_;
}

void VgmWriter::close(std::uint64_t end_sample) {
    if (file_ == nullptr) return;
    wait_until(end_sample);
    put(0x66); // end of data

    std::vector<unsigned char> tags;
    put_tag(tags, title_);      // track name
    put_tag(tags, "");          // track name, Japanese
    put_tag(tags, "musicdisk"); // game name
    put_tag(tags, "");
    put_tag(tags, "PC"); // system name
    put_tag(tags, "");
    put_tag(tags, author_); // author
    put_tag(tags, "");
    put_tag(tags, "");          // release date
    put_tag(tags, "musicdisk"); // converted by
    put_tag(tags, "");          // notes
    std::array<unsigned char, 12> gd3{'G', 'd', '3', ' '};
    put_u32(&gd3[4], 0x100);
    put_u32(&gd3[8], static_cast<std::uint32_t>(tags.size()));
    std::fwrite(gd3.data(), 1, gd3.size(), file_);
    std::fwrite(tags.data(), 1, tags.size(), file_);

    std::uint32_t gd3_offset = VGM_HEADER_BYTES + bytes_;
    std::uint32_t file_bytes = gd3_offset + static_cast<std::uint32_t>(gd3.size() + tags.size());
    std::array<unsigned char, VGM_HEADER_BYTES> h{'V', 'g', 'm', ' '};
    put_u32(&h[0x04], file_bytes - 0x04);
    put_u32(&h[0x08], 0x151);
    put_u32(&h[0x14], gd3_offset - 0x14);
    put_u32(&h[0x18], static_cast<std::uint32_t>(waited_));
    if (looped_) {
        put_u32(&h[0x1C], loop_offset_ - 0x1C);
        put_u32(&h[0x20], static_cast<std::uint32_t>(waited_ - loop_waited_));
    }
    put_u32(&h[0x34], VGM_HEADER_BYTES - 0x34);
    put_u32(&h[0x50], 3579545); // YM3812 clock
    std::fseek(file_, 0, SEEK_SET);
    std::fwrite(h.data(), 1, h.size(), file_);
    std::fclose(file_);
    file_ = nullptr;
}

} // namespace md
