// Reading a whole input file (a module, a tune's source, a key script) with a limit on its size,
// so that a device that never ends (/dev/zero) or a huge file is refused after reading just past
// the limit, and a directory or an unreadable file is refused with the system's reason.
// It decides nothing about the contents.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace md::app {

// Larger than any valid module (about 120 KB at most) by a wide margin.
inline constexpr std::size_t MAX_MODULE_BYTES = 1u << 20;
// The most a tune's source or a key script may hold.
inline constexpr std::size_t MAX_TEXT_BYTES = 16u << 20;
// The most a trace to replay may hold: an hour of the show traces to about 25 MB.
inline constexpr std::size_t MAX_TRACE_BYTES = 256u << 20;

// The whole of `path` when it holds at most `limit` bytes; otherwise nullopt and `error` set to
// one line: "PATH: cannot read the file: REASON" (missing, permission, a directory) or
// "PATH: larger than N bytes".
std::optional<std::string> read_bounded_file(const std::string& path, std::size_t limit,
                                             std::string& error);

} // namespace md::app
