// The gate for every module that comes from outside (a file, a built-in tune at build time): checks
// each limit and validity rule of the module format without reading outside the given bytes.
// It does not look at what is only data to the player (texts, instrument images, note values).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace md::music {

struct ModuleCheck;

// Module bytes that have passed validate_module. Only validate_module makes one, so whatever takes
// a CheckedModule reads its bytes without checking them again. It does not own the bytes: they
// must outlive it.
class CheckedModule {
  public:
    std::span<const std::uint8_t> bytes() const { return bytes_; }

  private:
    friend ModuleCheck validate_module(std::span<const std::uint8_t> bytes);
    explicit CheckedModule(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    std::span<const std::uint8_t> bytes_;
};

struct ModuleCheck {
    bool ok;
    std::size_t offset;                  // where the first fault lies (0 when ok)
    std::string message;                 // what is wrong, naming the order, pattern or track
    std::optional<CheckedModule> module; // the bytes, when ok
};

ModuleCheck validate_module(std::span<const std::uint8_t> bytes);

} // namespace md::music
