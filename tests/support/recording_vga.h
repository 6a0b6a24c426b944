// A VgaPort double that keeps a real screen and DAC (VideoState) and records every DAC write in
// order, so tests can check which entries a step sent and what the DAC holds after it.
#pragma once

#include "platform/video_state.h"

#include <cstdint>
#include <vector>

namespace md::test {

struct DacWrite {
    int first; // the entry the index was set to, or -1 for a write from wherever it stood
    std::vector<std::uint8_t> bytes;
};

class RecordingVga : public platform::VgaPort {
  public:
    platform::VideoState video;
    std::vector<DacWrite> dac_writes;
    int graphics_mode_sets = 0;
    int text_mode_sets = 0;
    int retrace_polls = 0;

    void set_graphics_mode() override;
    void set_text_mode() override;
    void set_dac_entries(std::uint8_t first, const std::uint8_t* bytes, std::size_t count) override;
    void write_dac_bytes(const std::uint8_t* bytes, std::size_t count) override;
    // Alternates false, true, false, ...: each wait for a retrace sees one.
    bool in_vertical_retrace() override;
    std::uint8_t* screen() override { return video.screen.data(); }

    // Red, green and blue of one DAC entry as it stands.
    std::vector<std::uint8_t> dac_entry(int entry) const;

  private:
    bool retrace_ = false;
};

} // namespace md::test
