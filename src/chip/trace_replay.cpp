// Reading register traces and playing them back on the reference schedule.
#include "chip/trace_replay.h"

#include "platform/video_state.h"

#include <charconv>

namespace md::chip {
namespace {

// Reads one whitespace-free token of `line` from `pos` on, skipping the spaces before it.
std::string_view next_token(std::string_view line, std::size_t& pos) {
    while (pos < line.size() && (line[pos] == ' ' || line[pos] == '\t')) ++pos;
    std::size_t start = pos;
    while (pos < line.size() && line[pos] != ' ' && line[pos] != '\t') ++pos;
    // At the end of the line this is an empty view, which callers take as "no more tokens". The
    // view points into the caller's buffer, so it lasts only until the next line is read.
    return line.substr(start, pos - start);
}

bool parse_hex_byte(std::string_view s, std::uint8_t& out) {
    if (s.size() != 2) return false;
    unsigned v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v, 16);
    // from_chars succeeds on a valid prefix, so "4g" would give 4 without the check on `end`. On
    // failure `out` is left as it was.
    if (ec != std::errc() || end != s.data() + s.size()) return false;
    out = static_cast<std::uint8_t>(v);
    return true;
}

} // namespace

// On an error, `trace` still holds the frames read before the bad line, so callers must look at
// `error` first.
TraceParse parse_trace(std::istream& in) {
    TraceParse result;
    Trace& trace = result.trace;
    std::string text;
    std::uint64_t line_number = 0;
    bool implicit_first = false;
    auto fail = [&](const std::string& why) {
        result.error = "line " + std::to_string(line_number) + ": " + why;
    };
    while (std::getline(in, text)) {
        ++line_number;
        std::string_view line(text);
        // getline leaves the '\r' of a CRLF ending, which would otherwise stick to the last token
        // and make it fail to parse.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        std::size_t pos = 0;
        const std::string_view word = next_token(line, pos);
        if (word == "frame") {
            const std::string_view n = next_token(line, pos);
            std::uint32_t number = 0;
            const auto [end, ec] = std::from_chars(n.data(), n.data() + n.size(), number);
            if (n.empty() || ec != std::errc() || end != n.data() + n.size() || number == 0 ||
                !next_token(line, pos).empty()) {
                fail("'" + text + "' is not 'frame N' with N from 1");
                return result;
            }
            // An equal number passes only while frame 1 was opened by early writes; the flag is
            // then cleared, so a second `frame 1` fails.
            if (number < trace.last_frame || (number == trace.last_frame && !implicit_first)) {
                fail("frame " + std::to_string(number) + " does not come after frame " +
                     std::to_string(trace.last_frame));
                return result;
            }
            // After an implicit frame 1, its `frame 1` line adds no entry: the writes before and
            // after it share one.
            if (trace.frames.empty() || trace.frames.back().number != number)
                trace.frames.push_back({number, {}});
            trace.last_frame = number;
            implicit_first = false;
        } else if (word == "opl") {
            TraceWrite w;
            // `||` runs left to right, so the tokens are taken in order: register, value, then
            // nothing more.
            if (!parse_hex_byte(next_token(line, pos), w.reg) ||
                !parse_hex_byte(next_token(line, pos), w.value) || !next_token(line, pos).empty()) {
                fail("'" + text + "' is not 'opl RR VV' with two hex digits each");
                return result;
            }
            if (trace.frames.empty()) {
                trace.frames.push_back({1, {}});
                trace.last_frame = 1;
                implicit_first = true; // a `frame 1` line may still come
            }
            trace.frames.back().writes.push_back(w);
        }
    }
    return result;
}

std::uint64_t trace_samples(const Trace& trace) {
    // The last frame ends where the next one starts.
    return frame_start_sample(trace.last_frame + 1);
}

void put_reference_writes(ChipBus& bus, const TraceFrame& frame) {
    const std::uint64_t start = frame_start_sample(frame.number);
    for (std::size_t k = 0; k < frame.writes.size(); ++k)
        bus.write_at_sample(start + 2 * k, frame.writes[k].reg, frame.writes[k].value);
}

void replay_trace(ChipBus& bus, const Trace& trace, FrameWriter put) {
    const platform::VideoState video{};
    std::uint32_t frame = 1;
    // `frame` is the next retrace to begin. With frames 1 and 4: retrace 1, writes of 1, retraces
    // 2 to 4, writes of 4, then retrace 5 below.
    for (const TraceFrame& f : trace.frames) {
        // The frames between are empty: only their retraces pass.
        for (; frame <= f.number; ++frame) bus.retrace_begins(frame, video);
        put(bus, f);
    }
    // An empty trace still gets retrace 1 here before the bus is finished.
    for (; frame <= trace.last_frame + 1; ++frame) bus.retrace_begins(frame, video);
    bus.finish();
}

} // namespace md::chip
