// DosServices: time of day, console text and the end of the program.
#pragma once

#include <cstdint>

namespace md::platform {

// Thrown by exit_program so that the run unwinds to main(), which flushes and closes every output
// file (trace, PNGs, audio) before the process ends.
struct ProgramExit {};

class DosServices {
  public:
    virtual ~DosServices() = default;

    // Hundredths of a second of the time of day, 0..99.
    virtual std::uint8_t clock_hundredths() = 0;
    // Prints the bytes of `text` up to, not including, the first '$'.
    virtual void print_text(const char* text) = 0;
    // Ends the program; does not return (implementations throw ProgramExit).
    [[noreturn]] virtual void exit_program() = 0;
};

} // namespace md::platform
