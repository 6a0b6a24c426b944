// Reading register traces (what is read, what is skipped, what is refused and where) and playing
// one back: the reference schedule puts write k of frame N at the frame's first sample + 2k.
#include "chip/trace_replay.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

namespace md::test {
namespace {

chip::TraceParse parse(const std::string& text) {
    std::istringstream in(text);
    return chip::parse_trace(in);
}

struct Recorder : platform::SampleSink {
    std::vector<std::int16_t> samples;
    void write_samples(const std::int16_t* s, std::size_t n) override {
        samples.insert(samples.end(), s, s + n);
    }
};

TEST(TraceParse, ReadsFramesAndWritesAndSkipsOtherLines) {
    const chip::TraceParse p = parse("opl 01 20\n"
                                     "frame 1\r\n"
                                     "opl bd c0\n"
                                     "key 12 press\n"
                                     "\n"
                                     "frame 4\n"
                                     "palette 00 3f 3f 3f\n"
                                     "opl A0 44\n"
                                     "frame 6\n");
    ASSERT_EQ(p.error, "");
    ASSERT_EQ(p.trace.frames.size(), 3u);
    EXPECT_EQ(p.trace.frames[0].number, 1u);
    ASSERT_EQ(p.trace.frames[0].writes.size(), 2u); // the one before `frame 1` belongs to it
    EXPECT_EQ(p.trace.frames[0].writes[1].reg, 0xBD);
    EXPECT_EQ(p.trace.frames[1].number, 4u);
    ASSERT_EQ(p.trace.frames[1].writes.size(), 1u);
    EXPECT_EQ(p.trace.frames[1].writes[0].reg, 0xA0);
    EXPECT_EQ(p.trace.frames[1].writes[0].value, 0x44);
    EXPECT_EQ(p.trace.last_frame, 6u);
    EXPECT_EQ(chip::trace_samples(p.trace), chip::frame_start_sample(7));
}

TEST(TraceParse, RefusesAMalformedLineNamingIt) {
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"frame 1\nframe x\n", "line 2: 'frame x' is not 'frame N' with N from 1"},
        {"frame 0\n", "line 1: 'frame 0' is not 'frame N' with N from 1"},
        {"frame 1 2\n", "line 1: 'frame 1 2' is not 'frame N' with N from 1"},
        {"frame 1\nopl 20\n", "line 2: 'opl 20' is not 'opl RR VV' with two hex digits each"},
        {"frame 1\nopl 2g 00\n", "line 2: 'opl 2g 00' is not 'opl RR VV' with two hex digits each"},
        {"frame 1\nopl 200 01\n",
         "line 2: 'opl 200 01' is not 'opl RR VV' with two hex digits each"},
        {"frame 1\n\nopl 20 01 7\n",
         "line 3: 'opl 20 01 7' is not 'opl RR VV' with two hex digits each"},
        {"frame 3\nframe 2\n", "line 2: frame 2 does not come after frame 3"},
        {"frame 3\nframe 3\n", "line 2: frame 3 does not come after frame 3"},
    };
    for (auto c : cases) EXPECT_EQ(parse(c.text).error, c.error) << c.text;
}

TEST(TraceReplay, TheReferenceScheduleLandsWriteKOfAFrameTwoKSamplesIn) {
    // A carrier keyed as the 4th write of frame 3 (after a 3-write set-up): on channel 0 it is
    // first heard OUTPUT_LATENCY samples after the sample its write lands on.
    const chip::TraceParse p = parse("frame 1\nopl 01 20\nopl 23 21\nopl 63 f0\n"
                                     "frame 3\nopl a0 44\nopl 43 00\nopl 40 3f\nopl b0 32\n"
                                     "frame 4\n");
    ASSERT_EQ(p.error, "");
    Recorder out;
    chip::ChipBus bus;
    bus.attach_samples(&out);
    chip::replay_reference(bus, p.trace);
    ASSERT_EQ(out.samples.size(), chip::frame_start_sample(5));
    const std::size_t key_on = chip::frame_start_sample(3) + 2 * 3;
    std::size_t first = 0;
    while (first < out.samples.size() && out.samples[first] == 0) ++first;
    EXPECT_EQ(first, key_on + chip::OUTPUT_LATENCY);
}

} // namespace
} // namespace md::test
