// The platform trace: decorators around any VgaPort, KeyboardPort, DosServices and OplPort that
// write one line per event, in the order performed:
//   frame N | mode 13 | mode 03 | dac F HEX | probe SS | opl RR VV | key AL AH | print TEXT | exit
// They pass every call on unchanged; they keep no other state than what the lines need.
#pragma once

#include "platform/dos_services.h"
#include "platform/keyboard_port.h"
#include "platform/opl_port.h"
#include "platform/vga_port.h"

#include <cstdint>
#include <cstdio>
#include <string>

namespace md::platform {

// Where trace lines go. Owns nothing but a FILE*; flushes as it goes so that a run that ends by
// any path leaves the file complete, and so that a full disk is found at the line it hits.
class TraceLog {
  public:
    // `failed` is called with errno when a line cannot be written; it ends the run by throwing
    // (the trace must not go on with a hole in it). Without one a failure goes unnoticed.
    using WriteFailed = void (*)(void* context, int error);
    explicit TraceLog(std::FILE* out, WriteFailed failed = nullptr, void* context = nullptr)
        : out_(out), failed_(failed), context_(context) {}
    void line(const std::string& text);

  private:
    std::FILE* out_;
    WriteFailed failed_;
    void* context_;
};

class TracingVga : public VgaPort {
  public:
    TracingVga(VgaPort& inner, TraceLog& log) : inner_(inner), log_(log) {}
    void set_graphics_mode() override;
    void set_text_mode() override;
    void set_dac_entries(std::uint8_t first, const std::uint8_t* bytes, std::size_t count) override;
    void write_dac_bytes(const std::uint8_t* bytes, std::size_t count) override;
    // Writes "frame N" when the poll sees a retrace that the previous poll did not.
    bool in_vertical_retrace() override;
    std::uint8_t* screen() override { return inner_.screen(); }

  private:
    VgaPort& inner_;
    TraceLog& log_;
    bool was_in_retrace_ = false;
    std::uint32_t frame_ = 0;
};

class TracingKeyboard : public KeyboardPort {
  public:
    TracingKeyboard(KeyboardPort& inner, TraceLog& log) : inner_(inner), log_(log) {}
    std::uint8_t last_scan_code() override { return inner_.last_scan_code(); }
    bool key_available() override { return inner_.key_available(); }
    KeyRead read_key() override;

  private:
    KeyboardPort& inner_;
    TraceLog& log_;
};

class TracingDos : public DosServices {
  public:
    TracingDos(DosServices& inner, TraceLog& log) : inner_(inner), log_(log) {}
    std::uint8_t clock_hundredths() override { return inner_.clock_hundredths(); }
    void print_text(const char* text) override;
    [[noreturn]] void exit_program() override;

  private:
    DosServices& inner_;
    TraceLog& log_;
};

// A data write that follows its select with no status read in between is the presence probe's
// (a register write always has six delay reads there); the status read after it is the probe's.
class TracingOpl : public OplPort {
  public:
    TracingOpl(OplPort& inner, TraceLog& log) : inner_(inner), log_(log) {}
    void opl_select(std::uint8_t reg) override;
    void opl_data(std::uint8_t value) override;
    std::uint8_t opl_status() override;

  private:
    OplPort& inner_;
    TraceLog& log_;
    std::uint8_t selected_ = 0;
    bool status_since_select_ = false;
    bool probe_pending_ = false;
};

// The bytes as two lowercase hex digits each, no spaces.
std::string hex_bytes(const std::uint8_t* bytes, std::size_t count);
// Text up to the first '$' with backslash, LF and CR written as \\, \n and \r.
std::string escape_printed(const char* text);

} // namespace md::platform
