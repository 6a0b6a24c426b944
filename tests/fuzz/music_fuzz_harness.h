// One fuzz input through the music system: the validator, then (for a module it accepts) binding,
// a few thousand frames of play on a chip that checks the access protocol, and the info facts.
// A broken invariant aborts, so the fuzzer and the fixture replay both see it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace md::fuzz {

inline constexpr int FUZZ_FRAMES = 3000;

// Returns true when the module was accepted and played.
bool fuzz_one_module(std::span<const std::uint8_t> bytes);

} // namespace md::fuzz
