// DOS services for runs on this machine: the time of day (optionally scripted), text to standard
// output, and the end of the program as a ProgramExit exception that main() catches.
#pragma once

#include "platform/dos_services.h"

#include <cstdint>
#include <cstdio>
#include <vector>

namespace md::platform {

class HeadlessDos : public DosServices {
  public:
    // `hundredths`: values handed out by successive clock reads before the real clock takes over.
    explicit HeadlessDos(std::vector<std::uint8_t> hundredths = {}, std::FILE* out = stdout)
        : scripted_(std::move(hundredths)), out_(out) {}

    std::uint8_t clock_hundredths() override;
    void print_text(const char* text) override;
    [[noreturn]] void exit_program() override;

  private:
    std::vector<std::uint8_t> scripted_;
    std::size_t next_ = 0;
    std::FILE* out_;
};

} // namespace md::platform
