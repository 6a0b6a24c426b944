/*
 * Each double appends to public logs or counters as it is called, and answers from values the test
 * has set beforehand.
 */
#include "support/recording_ports.h"

namespace md::test {

void RecordingOpl::opl_select(std::uint8_t reg) {
    selected_ = reg;
    accesses.push_back({OplAccess::Select, reg});
}

void RecordingOpl::opl_data(std::uint8_t value) {
    registers[selected_] = value;
    accesses.push_back({OplAccess::Data, value});
}

std::uint8_t RecordingOpl::opl_status() {
    accesses.push_back({OplAccess::Status, status});
    return status;
}

// Rebuilds the pairs by replaying the log: a select sets the register for all data that follows,
// so two data writes after one select give two pairs with the same register.
std::vector<std::pair<std::uint8_t, std::uint8_t>> RecordingOpl::writes() const {
    std::vector<std::pair<std::uint8_t, std::uint8_t>> out;
    std::uint8_t reg = 0;
    for (const OplAccess& a : accesses) {
        if (a.kind == OplAccess::Select) reg = a.value;
        if (a.kind == OplAccess::Data) out.emplace_back(reg, a.value);
    }
    return out;
}

platform::KeyRead FakeKeyboard::read_key() {
    ++reads;
    // The queue must hold a key, since front() on an empty deque is undefined; check
    // key_available() first.
    platform::KeyRead k = queue.front();
    queue.pop_front();
    return k;
}

std::uint8_t FakeDos::clock_hundredths() {
    ++clock_reads;
    if (hundredths.empty()) return 0;
    std::uint8_t v = hundredths.front();
    hundredths.pop_front();
    return v;
}

void FakeDos::print_text(const char* text) {
    // Text ends at '$' or at the terminating zero, and neither is recorded.
    for (const char* p = text; *p && *p != '$'; ++p) printed.push_back(*p);
}

void FakeDos::exit_program() {
    // The flag is set before the throw, because nothing after it runs.
    exited = true;
    throw platform::ProgramExit{};
}

} // namespace md::test
