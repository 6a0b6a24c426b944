// A captured register trace played back through the chip: the `frame N` and `opl RR VV` lines of
// the program's own --trace output or of a reference log, read into frames of writes, and those
// writes put on a ChipBus with the reference logs' schedule (write k of frame N at the frame's
// first sample + 2k). It opens no file or device; the replay command and the reference tests do.
#pragma once

#include "chip/chip_bus.h"

#include <cstdint>
#include <istream>
#include <string>
#include <vector>

namespace md::chip {

struct TraceWrite {
    std::uint8_t reg = 0;
    std::uint8_t value = 0;
};

struct TraceFrame {
    std::uint32_t number = 0; // 1, 2, ... as the `frame` line gives it
    std::vector<TraceWrite> writes;
};

struct Trace {
    // In ascending order of number; frames without writes may be left out. Writes before the
    // first `frame` line belong to frame 1.
    std::vector<TraceFrame> frames;
    std::uint32_t last_frame = 0; // the highest frame number seen (at least 1 with any write)
};

struct TraceParse {
    Trace trace;
    std::string error; // empty, or "line N: ..." for the first malformed line
};

// Reads a trace. Lines other than `frame N` and `opl RR VV` are skipped; a `frame` or `opl` line
// that does not parse, or a frame number that does not go up, is an error naming its line.
TraceParse parse_trace(std::istream& in);

// Samples a replay of `trace` spans: its frames, up to the end of the last one.
std::uint64_t trace_samples(const Trace& trace);

// The reference schedule for one frame: its writes on `bus` 2 samples apart from the frame's
// first sample, each arriving where the reference recordings' writes arrive. Call after the
// frame's retrace has begun.
void put_reference_writes(ChipBus& bus, const TraceFrame& frame);

// Puts one frame's writes on the bus, after the frame's retrace has begun.
using FrameWriter = void (*)(ChipBus& bus, const TraceFrame& frame);

// The whole trace through `bus`, frame by frame as fast as it goes, each frame's writes put by
// `put`; the last frame is rendered to its end and the bus finished.
void replay_trace(ChipBus& bus, const Trace& trace, FrameWriter put);

// The same on the reference schedule.
inline void replay_reference(ChipBus& bus, const Trace& trace) {
    replay_trace(bus, trace, put_reference_writes);
}

} // namespace md::chip
