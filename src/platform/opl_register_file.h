// An OplPort that only remembers register values: what stands in for the chip where no sound is
// wanted. The presence probe answers "present" (bit 6 clear) unless built absent, when every
// status read gives 0xFF and the registers stay untouched.
#pragma once

#include "platform/opl_port.h"

#include <array>
#include <cstdint>

namespace md::platform {

class OplRegisterFile : public OplPort {
  public:
    explicit OplRegisterFile(bool present = true) : present_(present) {}

    void opl_select(std::uint8_t reg) override { selected_ = reg; }
    void opl_data(std::uint8_t value) override {
        if (present_) registers_[selected_] = value;
    }
    std::uint8_t opl_status() override { return present_ ? 0x00 : 0xFF; }

    std::uint8_t reg(std::uint8_t r) const { return registers_[r]; }

  private:
    bool present_;
    std::uint8_t selected_ = 0;
    std::array<std::uint8_t, 256> registers_{};
};

} // namespace md::platform
