// Test doubles that record every access to the platform interfaces, in order, so tests can check
// sequences such as a register write's select, 6 status reads, data, 22 status reads.
#pragma once

#include "platform/dos_services.h"
#include "platform/keyboard_port.h"
#include "platform/opl_port.h"

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace md::test {

// One OplPort access.
struct OplAccess {
    enum Kind { Select, Data, Status } kind;
    std::uint8_t value; // register for Select, value for Data, returned status for Status
    bool operator==(const OplAccess&) const = default;
};

// Records every port access; answers the status reads with `status` (0 = a chip is present,
// 0xFF = no chip). registers[] follows select/data like a plain register file.
class RecordingOpl : public platform::OplPort {
  public:
    std::uint8_t status = 0;
    std::vector<OplAccess> accesses;
    std::uint8_t registers[256] = {};

    void opl_select(std::uint8_t reg) override;
    void opl_data(std::uint8_t value) override;
    std::uint8_t opl_status() override;

    // The (register, value) pairs written, in order, ignoring status reads.
    std::vector<std::pair<std::uint8_t, std::uint8_t>> writes() const;
    void clear() { accesses.clear(); }

  private:
    std::uint8_t selected_ = 0;
};

// A keyboard driven by the test: set last_scan, push keys.
class FakeKeyboard : public platform::KeyboardPort {
  public:
    std::uint8_t last_scan = 0;
    std::deque<platform::KeyRead> queue;
    int reads = 0;

    std::uint8_t last_scan_code() override { return last_scan; }
    bool key_available() override { return !queue.empty(); }
    platform::KeyRead read_key() override;
};

// Records printed text and the exit; clock values come from `hundredths` in turn (then 0).
class FakeDos : public platform::DosServices {
  public:
    std::deque<std::uint8_t> hundredths;
    std::string printed;
    int clock_reads = 0;
    bool exited = false;

    std::uint8_t clock_hundredths() override;
    void print_text(const char* text) override;
    [[noreturn]] void exit_program() override;
};

} // namespace md::test
