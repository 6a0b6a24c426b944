// OplPort: the FM chip's three port operations. Only the music system's voice driver calls them
// (a register write is select, 6 status reads, data, 22 status reads; the presence probe is
// select 2, data 1, one status read). Implementations: a register file, the emulated chip on a
// timed bus, recording doubles for tests.
#pragma once

#include <cstdint>

namespace md::platform {

class OplPort {
  public:
    virtual ~OplPort() = default;

    // Port 0x388 write: selects the register the next data write goes to.
    virtual void opl_select(std::uint8_t reg) = 0;
    // Port 0x389 write: the selected register takes the value.
    virtual void opl_data(std::uint8_t value) = 0;
    // Port 0x388 read: the status. Bit 6 clear after the probe means a chip is present. Every
    // other read is a delay (about 1 microsecond of chip time on the real bus).
    virtual std::uint8_t opl_status() = 0;
};

} // namespace md::platform
