// The chip on its timed bus: frame lengths, where writes land in bus time, the retrigger that bus
// time makes possible, the absent chip, the register stream, finish() and frames that overrun.
#include "chip/chip_bus.h"
#include "platform/video_state.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <vector>

namespace md::test {
namespace {

struct SampleRecorder : platform::SampleSink {
    std::vector<std::int16_t> samples;
    std::vector<std::size_t> calls;
    void write_samples(const std::int16_t* s, std::size_t n) override {
        samples.insert(samples.end(), s, s + n);
        calls.push_back(n);
    }
};

struct RegisterRecorder : platform::RegisterSink {
    struct Write {
        std::uint64_t sample;
        std::uint8_t reg, value;
    };
    std::vector<Write> writes;
    void register_written(std::uint64_t s, std::uint8_t r, std::uint8_t v) override {
        writes.push_back({s, r, v});
    }
};

// A register write as the voice driver makes it: select, 6 status reads, data, 22 status reads.
void driver_write(platform::OplPort& port, std::uint8_t reg, std::uint8_t value) {
    port.opl_select(reg);
    for (int i = 0; i < 6; ++i) port.opl_status();
    port.opl_data(value);
    for (int i = 0; i < 22; ++i) port.opl_status();
}

// A sine on channel 0: attack 15, release 0, 440 Hz; keyed if `keyed`.
void load_sine(platform::OplPort& port, bool keyed) {
    driver_write(port, 0x01, 0x20);
    driver_write(port, 0x23, 0x21);
    driver_write(port, 0x43, 0x00);
    driver_write(port, 0x63, 0xF0);
    driver_write(port, 0xE0, 0x01); // the idle modulator as a half sine: no residual
    driver_write(port, 0xA0, 0x44);
    if (keyed) driver_write(port, 0xB0, 0x32);
}

const platform::VideoState VIDEO{};

TEST(ChipBus, FramesAreAFractionCarriedSeventiethOf49716Samples) {
    chip::ChipBus bus;
    SampleRecorder out;
    bus.attach_samples(&out);
    for (std::uint32_t frame = 1; frame <= 141; ++frame) bus.retrace_begins(frame, VIDEO);
    ASSERT_EQ(out.samples.size(), 2u * 49716u);
    for (std::size_t n : out.calls) EXPECT_TRUE(n == 710 || n == 711) << n;
    EXPECT_EQ(std::count(out.calls.begin(), out.calls.end(), 711u), 2 * 16);
}

TEST(ChipBus, EachStatusReadIsAMicrosecondOfBusTime) {
    chip::ChipBus bus;
    RegisterRecorder regs;
    bus.attach_registers(&regs);
    bus.retrace_begins(1, VIDEO);
    for (int k = 0; k < 40; ++k) driver_write(bus, 0xA0, static_cast<std::uint8_t>(k));
    bus.retrace_begins(2, VIDEO);
    driver_write(bus, 0xA1, 0x55);
    ASSERT_EQ(regs.writes.size(), 41u);
    for (int k = 0; k < 40; ++k) {
        EXPECT_EQ(regs.writes[k].sample, chip::bus_samples(6 + 28 * k)) << k;
        EXPECT_EQ(regs.writes[k].value, k);
    }
    EXPECT_EQ(chip::bus_samples(28 * 39 + 6), 54u); // 28 us a write, 20.1 us a sample
    EXPECT_EQ(regs.writes[40].sample, chip::frame_start_sample(2));
    EXPECT_EQ(regs.writes[40].reg, 0xA1);
}

TEST(ChipBus, KeyOffThenKeyOnThroughTheBusRetriggers) {
    // Reference: the note keyed fresh at the start of frame 3.
    chip::ChipBus fresh;
    SampleRecorder a;
    fresh.attach_samples(&a);
    fresh.retrace_begins(1, VIDEO);
    load_sine(fresh, false);
    fresh.retrace_begins(3, VIDEO);
    driver_write(fresh, 0xB0, 0x32);
    fresh.retrace_begins(4, VIDEO);

    // The note held since frame 1, then key-off and key-on at the start of frame 3.
    chip::ChipBus bus;
    SampleRecorder b;
    bus.attach_samples(&b);
    bus.retrace_begins(1, VIDEO);
    load_sine(bus, true);
    bus.retrace_begins(3, VIDEO);
    driver_write(bus, 0xB0, 0x12);
    driver_write(bus, 0xB0, 0x32);
    bus.retrace_begins(4, VIDEO);

    // The key-on lands 28 us (one sample) later than in the fresh run: the restarted note is the
    // fresh one, one sample later.
    std::size_t start = chip::frame_start_sample(3) + chip::OUTPUT_LATENCY;
    ASSERT_EQ(a.samples.size(), b.samples.size());
    EXPECT_TRUE(std::equal(a.samples.begin() + static_cast<long>(start), a.samples.end() - 1,
                           b.samples.begin() + static_cast<long>(start) + 1));
    EXPECT_NE(b.samples[start - 1], 0) << "the old note sounded up to the restart";
}

TEST(ChipBus, WritesAtOneInstantDoNotRetrigger) {
    chip::ChipBus bus, steady;
    SampleRecorder b, s;
    bus.attach_samples(&b);
    steady.attach_samples(&s);
    for (chip::ChipBus* c : {&bus, &steady}) {
        c->retrace_begins(1, VIDEO);
        load_sine(*c, true);
        c->retrace_begins(3, VIDEO);
    }
    // Key-off and key-on with no delay reads between: both land in the same sample.
    bus.opl_select(0xB0);
    bus.opl_data(0x12);
    bus.opl_data(0x32);
    bus.retrace_begins(4, VIDEO);
    steady.retrace_begins(4, VIDEO);
    EXPECT_EQ(b.samples, s.samples);
}

TEST(ChipBus, AbsentChipReadsFFAndStaysSilent) {
    chip::ChipBus bus(false);
    SampleRecorder out;
    RegisterRecorder regs;
    bus.attach_samples(&out);
    bus.attach_registers(&regs);
    bus.retrace_begins(1, VIDEO);
    bus.opl_select(2);
    bus.opl_data(1);
    EXPECT_EQ(bus.opl_status(), 0xFF);
    load_sine(bus, true);
    bus.retrace_begins(10, VIDEO);
    EXPECT_EQ(out.samples.size(), chip::frame_start_sample(10));
    EXPECT_TRUE(std::all_of(out.samples.begin(), out.samples.end(), [](auto v) { return v == 0; }));
    EXPECT_TRUE(regs.writes.empty());
}

TEST(ChipBus, PresentChipAnswersTheProbe) {
    chip::ChipBus bus;
    bus.opl_select(2);
    bus.opl_data(1);
    EXPECT_EQ(bus.opl_status() & 0x40, 0);
}

TEST(ChipBus, FinishSendsWhatWasRenderedAndNothingAfter) {
    chip::ChipBus bus;
    SampleRecorder out;
    bus.attach_samples(&out);
    bus.retrace_begins(1, VIDEO);
    load_sine(bus, true);
    for (int i = 0; i < 30; ++i) driver_write(bus, 0x43, 0x00); // bus time inside frame 1
    std::uint64_t rendered = bus.samples_rendered();
    ASSERT_GT(rendered, 30u);
    EXPECT_TRUE(out.samples.empty());
    bus.finish();
    EXPECT_EQ(out.samples.size(), rendered);
    bus.retrace_begins(2, VIDEO);
    bus.finish();
    EXPECT_EQ(out.samples.size(), rendered);
    EXPECT_NE(std::accumulate(out.samples.begin(), out.samples.end(), 0LL,
                              [](long long a, std::int16_t v) { return a + (v < 0 ? -v : v); }),
              0);
}

TEST(ChipBus, AFrameThatOverrunsPushesTheNextBack) {
    chip::ChipBus bus;
    RegisterRecorder regs;
    SampleRecorder out;
    bus.attach_registers(&regs);
    bus.attach_samples(&out);
    bus.retrace_begins(1, VIDEO);
    for (int k = 0; k < 600; ++k) driver_write(bus, 0x43, 0x00); // 16.8 ms: past frame 1
    std::uint64_t overrun = bus.samples_rendered();
    ASSERT_GT(overrun, chip::frame_start_sample(2));
    bus.retrace_begins(2, VIDEO);
    driver_write(bus, 0x43, 0x01);
    EXPECT_GE(regs.writes.back().sample, overrun);
    for (std::size_t i = 1; i < regs.writes.size(); ++i)
        ASSERT_LE(regs.writes[i - 1].sample, regs.writes[i].sample);
    bus.retrace_begins(3, VIDEO);
    EXPECT_EQ(out.samples.size(), chip::frame_start_sample(3));
}

} // namespace
} // namespace md::test
