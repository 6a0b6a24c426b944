/*
 * Decorators that write a line to a shared log and forward the call to the port they wrap.
 * Commands are logged before they are forwarded, so their line is written even if the inner call
 * throws. Reads and polls are forwarded first, because their line depends on the answer. The
 * retrace and chip decorators also remember earlier calls, to tell a new frame from a repeated
 * poll and a probe from a register write.
 */
#include "platform/trace.h"

#include <cerrno>

namespace md::platform {

void TraceLog::line(const std::string& text) {
    // The chain stops at the first step that fails, so failed_ is given the errno as that step
    // left it.
    const bool ok = std::fputs(text.c_str(), out_) >= 0 && std::fputc('\n', out_) != EOF &&
                    std::fflush(out_) == 0;
    if (!ok && failed_) failed_(context_, errno);
}

std::string hex_bytes(const std::uint8_t* bytes, std::size_t count) {
    static constexpr char DIGITS[] = "0123456789abcdef";
    std::string s;
    s.reserve(count * 2);
    for (std::size_t i = 0; i < count; ++i) {
        s.push_back(DIGITS[bytes[i] >> 4]);
        s.push_back(DIGITS[bytes[i] & 15]);
    }
    return s;
}

std::string escape_printed(const char* text) {
    std::string s;
    for (const char* p = text; *p && *p != '$'; ++p) {
        switch (*p) {
        // Escaped as well, so that a backslash followed by n in the text differs from a line feed
        // in the trace.
        case '\\':
            s += "\\\\";
            break;
        case '\n':
            s += "\\n";
            break;
        case '\r':
            s += "\\r";
            break;
        default:
            s.push_back(*p);
        }
    }
    return s;
}

void TracingVga::set_graphics_mode() {
    log_.line("mode 13");
    inner_.set_graphics_mode();
}

void TracingVga::set_text_mode() {
    log_.line("mode 03");
    inner_.set_text_mode();
}

void TracingVga::set_dac_entries(std::uint8_t first, const std::uint8_t* bytes, std::size_t count) {
    log_.line("dac " + std::to_string(first) + " " + hex_bytes(bytes, count));
    inner_.set_dac_entries(first, bytes, count);
}

void TracingVga::write_dac_bytes(const std::uint8_t* bytes, std::size_t count) {
    log_.line("dac - " + hex_bytes(bytes, count));
    inner_.write_dac_bytes(bytes, count);
}

bool TracingVga::in_vertical_retrace() {
    const bool now = inner_.in_vertical_retrace();
    // Polls answering 0, 1, 1, 0, 1 log frame 1 at the second and frame 2 at the fifth.
    if (now && !was_in_retrace_) log_.line("frame " + std::to_string(++frame_));
    was_in_retrace_ = now;
    return now;
}

KeyRead TracingKeyboard::read_key() {
    const KeyRead k = inner_.read_key();
    log_.line("key " + std::to_string(k.character) + " " + std::to_string(k.scan_code));
    return k;
}

void TracingDos::print_text(const char* text) {
    log_.line("print " + escape_printed(text));
    inner_.print_text(text);
}

void TracingDos::exit_program() {
    log_.line("exit");
    inner_.exit_program();
    throw ProgramExit{}; // not reached: exit_program does not return
}

void TracingOpl::opl_select(std::uint8_t reg) {
    selected_ = reg;
    status_since_select_ = false;
    probe_pending_ = false;
    inner_.opl_select(reg);
}

void TracingOpl::opl_data(std::uint8_t value) {
    // Select 0xB0, status reads, data 0x20 logs "opl b0 20"; without those reads nothing is logged
    // until the next status read, which logs "probe".
    if (status_since_select_) {
        log_.line("opl " + hex_bytes(&selected_, 1) + " " + hex_bytes(&value, 1));
    } else {
        probe_pending_ = true;
    }
    inner_.opl_data(value);
}

std::uint8_t TracingOpl::opl_status() {
    const std::uint8_t s = inner_.opl_status();
    status_since_select_ = true;
    if (probe_pending_) {
        probe_pending_ = false;
        log_.line("probe " + hex_bytes(&s, 1));
    }
    return s;
}

} // namespace md::platform
