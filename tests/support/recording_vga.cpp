/*
 * Logs each DAC write and then applies it to a real video state, so a test can compare what was
 * sent with what the DAC holds.
 */
#include "support/recording_vga.h"

namespace md::test {

void RecordingVga::set_graphics_mode() {
    ++graphics_mode_sets;
    video.graphics_mode = true;
}

void RecordingVga::set_text_mode() {
    ++text_mode_sets;
    video.graphics_mode = false;
}

void RecordingVga::set_dac_entries(std::uint8_t first, const std::uint8_t* bytes,
                                   std::size_t count) {
    dac_writes.push_back({first, std::vector<std::uint8_t>(bytes, bytes + count)});
    platform::dac_set_index(video, first);
    platform::dac_write(video, bytes, count);
}

void RecordingVga::write_dac_bytes(const std::uint8_t* bytes, std::size_t count) {
    // The -1 marks a write that continues from the current DAC index.
    dac_writes.push_back({-1, std::vector<std::uint8_t>(bytes, bytes + count)});
    platform::dac_write(video, bytes, count);
}

bool RecordingVga::in_vertical_retrace() {
    ++retrace_polls;
    // Flips before returning: the first poll answers true, the second false, so a loop waiting for
    // either state ends.
    retrace_ = !retrace_;
    return retrace_;
}

std::vector<std::uint8_t> RecordingVga::dac_entry(int entry) const {
    return {video.dac[entry * 3], video.dac[entry * 3 + 1], video.dac[entry * 3 + 2]};
}

} // namespace md::test
