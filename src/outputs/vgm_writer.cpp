// VGM output: the command stream kept in memory, then at the close the header, the commands (with
// the loop's restoring writes at the loop offset), the end command and the GD3 tags, written in
// one go and checked.
#include "outputs/vgm_writer.h"

#include "outputs/output_error.h"

#include <cerrno>
#include <cstring>

namespace md::outputs {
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

bool is_timer_register(int r) {
    return r >= 0x02 && r <= 0x04;
}

bool is_key_register(int r) {
    return (r >= 0xB0 && r <= 0xB8) || r == 0xBD;
}

// Room for a few minutes of a busy tune, so that the frame loop rarely grows the buffer.
constexpr std::size_t INITIAL_COMMAND_BYTES = 1 << 20;

} // namespace

void append_register_restore(const std::array<std::uint8_t, 256>& now,
                             const std::array<std::uint8_t, 256>& wanted,
                             std::vector<std::uint8_t>& out) {
    auto restore = [&](int r) {
        if (now[r] == wanted[r] || is_timer_register(r)) return;
        out.insert(out.end(), {0x5A, static_cast<std::uint8_t>(r), wanted[r]});
    };
    restore(0x01);
    for (int r = 0x02; r < 256; ++r)
        if (!is_key_register(r)) restore(r);
    for (int r = 0x02; r < 256; ++r)
        if (is_key_register(r)) restore(r);
}

VgmWriter::VgmWriter(const std::string& path, const std::string& title, const std::string& author)
    : file_(path), title_(title), author_(author) {
    out_ = std::fopen(file_.temp_path().c_str(), "wb");
    if (out_ == nullptr) throw OutputError{output_failure(path, std::strerror(errno))};
    commands_.reserve(INITIAL_COMMAND_BYTES);
}

VgmWriter::~VgmWriter() {
    try {
        close();
    } catch (const OutputError&) {
        // Only while another failure unwinds the run: that one is reported; the file is removed.
    }
    if (out_ != nullptr) std::fclose(out_);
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

void VgmWriter::put_write(std::uint8_t reg, std::uint8_t value) {
    put(0x5A); // YM3812 write
    put(reg);
    put(value);
    registers_[reg] = value;
}

void VgmWriter::register_written(std::uint64_t sample, std::uint8_t reg, std::uint8_t value) {
    if (out_ == nullptr || phase_ == Phase::LoopEnded) return;
    if (phase_ != Phase::Closing) wait_until(sample);
    put_write(reg, value);
}

void VgmWriter::mark_loop(std::uint64_t sample) {
    if (out_ == nullptr || phase_ != Phase::Before) return;
    wait_until(sample);
    phase_ = Phase::Looping;
    loop_at_ = commands_.size();
    loop_waited_ = waited_;
    loop_registers_ = registers_;
}

void VgmWriter::mark_loop_end(std::uint64_t sample) {
    if (out_ == nullptr || phase_ != Phase::Looping) return;
    wait_until(sample);
    phase_ = Phase::LoopEnded;
    loop_end_waited_ = waited_;
}

void VgmWriter::end_of_run_writes() {
    if (phase_ == Phase::LoopEnded) phase_ = Phase::Closing;
}

void VgmWriter::close(std::uint64_t end_sample) {
    if (out_ == nullptr) return;
    const bool looped = phase_ == Phase::LoopEnded || phase_ == Phase::Closing;
    if (!looped) wait_until(end_sample);
    try {
        write_file();
    } catch (const OutputError&) {
        if (out_ != nullptr) std::fclose(out_); // write_file may have closed it already
        out_ = nullptr;
        throw;
    }
}

void VgmWriter::write_file() {
    const bool looped = phase_ == Phase::LoopEnded || phase_ == Phase::Closing;
    // Each pass of the loop starts from the registers of the first: the end of the stream leaves
    // them as the closing reset does, and these writes at the loop offset put back what differs.
    std::vector<std::uint8_t> restore;
    if (looped) append_register_restore(registers_, loop_registers_, restore);
    const std::size_t data_bytes = commands_.size() + restore.size() + 1;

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

    const auto gd3_offset = static_cast<std::uint32_t>(VGM_HEADER_BYTES + data_bytes);
    const auto file_bytes = gd3_offset + static_cast<std::uint32_t>(gd3.size() + tags.size());
    std::array<unsigned char, VGM_HEADER_BYTES> h{'V', 'g', 'm', ' '};
    put_u32(&h[0x04], file_bytes - 0x04);
    put_u32(&h[0x08], 0x151);
    put_u32(&h[0x14], gd3_offset - 0x14);
    put_u32(&h[0x18], static_cast<std::uint32_t>(waited_));
    if (looped) {
        put_u32(&h[0x1C], static_cast<std::uint32_t>(VGM_HEADER_BYTES + loop_at_ - 0x1C));
        put_u32(&h[0x20], static_cast<std::uint32_t>(loop_end_waited_ - loop_waited_));
    }
    put_u32(&h[0x34], VGM_HEADER_BYTES - 0x34);
    put_u32(&h[0x50], chip::CHIP_CLOCK_HZ); // the chip's clock

    const std::size_t split = looped ? loop_at_ : commands_.size();
    const std::uint8_t end = 0x66;
    bool ok = true;
    // An empty part (no commands before the loop, no restore) is skipped: its data pointer may be
    // null, which fwrite does not take even for zero bytes.
    auto write = [&](const void* bytes, std::size_t n) {
        if (n == 0) return;
        ok = ok && std::fwrite(bytes, 1, n, out_) == n;
    };
    write(h.data(), h.size());
    write(commands_.data(), split);
    write(restore.data(), restore.size());
    write(commands_.data() + split, commands_.size() - split);
    write(&end, 1);
    write(gd3.data(), gd3.size());
    write(tags.data(), tags.size());
    ok = std::fflush(out_) == 0 && ok;
    const int error = errno;
    const bool closed = std::fclose(out_) == 0;
    out_ = nullptr;
    if (!ok || !closed)
        throw OutputError{output_failure(file_.final_path(), std::strerror(ok ? errno : error))};
    file_.commit();
}

} // namespace md::outputs
