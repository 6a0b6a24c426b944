// The adapter on a virtual 70 Hz clock: no window, no waiting. A poll of in_vertical_retrace that
// would have to wait moves virtual time to the next edge at once, so a run is as fast as the
// machine. At the edge into each retrace the frame observers are told, in the order attached.
#pragma once

#include "platform/run_end.h"
#include "platform/vga_adapter.h"

#include <cstdint>
#include <vector>

namespace md::platform {

class HeadlessVga : public VgaAdapter {
  public:
    // frame_limit: the number of frames the run may have; 0 means no limit.
    explicit HeadlessVga(std::uint32_t frame_limit = 0) : VgaAdapter(frame_limit) {}

    void set_graphics_mode() override { video_.graphics_mode = true; }
    void set_text_mode() override { video_.graphics_mode = false; }
    bool in_vertical_retrace() override;

  private:
    bool in_retrace_ = false;
    bool phase_seen_ = false; // the current phase has been reported to a poll already
};

} // namespace md::platform
