// Palette fades, the glow fade, the white flash and the stored palettes' conversions.
#include "gfx/palette.h"

#include "support/gfx_content.h"
#include "support/recording_vga.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace md::gfx {
namespace {

using test::RecordingVga;

// Fades a single colour byte and returns what was uploaded. Entry 7 is arbitrary but not 0, so a
// lost first index would show.
std::uint8_t fade_one(std::uint8_t from, std::uint8_t to, std::uint16_t step) {
    RecordingVga vga;
    fade_palette(vga, 7, 1, step, &from, &to);
    EXPECT_EQ(vga.dac_writes.size(), 1u);
    EXPECT_EQ(vga.dac_writes[0].first, 7);
    return vga.dac_writes[0].bytes.at(0);
}

TEST(FadePalette, StepsBothWays) {
    struct Case {
        std::uint16_t step;
        std::uint8_t falling; // 63 toward 0
        std::uint8_t rising;  // 0 toward 63
    };
    // Rounding is downward in both directions, so a falling colour moves at once and a rising one
    // lags. At step 1, 63 - 63/256 floors to 62 while 63/256 floors to 0; at step 8 the results
    // are 61 and 1. Step 256 reaches the target exactly.
    const Case cases[] = {{0, 63, 0}, {1, 62, 0},   {4, 62, 0},
                          {8, 61, 1}, {252, 0, 62}, {256, 0, 63}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        EXPECT_EQ(fade_one(63, 0, c.step), c.falling);
        EXPECT_EQ(fade_one(0, 63, c.step), c.rising);
    }
}

TEST(FadePalette, MatchesFloorOfExactQuotientForEverySixBitPair) {
    // Independent reference: from + floor((to - from) * step / 256) in exact integer arithmetic.
    std::vector<std::uint8_t> from, to;
    // Builds the pairs (0,0), (0,1) and so on to (63,63), the source colour changing slowest.
    for (int a = 0; a < 64; ++a)
        for (int b = 0; b < 64; ++b) from.push_back(a), to.push_back(b);
    for (std::uint16_t step : {0, 1, 2, 3, 4, 100, 127, 128, 129, 200, 252, 255, 256}) {
        SCOPED_TRACE(step);
        RecordingVga vga;
        // 4,096 pairs in runs of 768 bytes, the most one upload carries.
        for (std::size_t start = 0; start < from.size(); start += PALETTE_BYTES) {
            // Five runs of 768 cover 3,840 pairs, so the last run carries the remaining 256.
            const std::size_t count = std::min(PALETTE_BYTES, from.size() - start);
            fade_palette(vga, 0, count, step, from.data() + start, to.data() + start);
            const std::vector<std::uint8_t>& out = vga.dac_writes.back().bytes;
            ASSERT_EQ(out.size(), count);
            for (std::size_t i = 0; i < count; ++i) {
                const int d = to[start + i] - from[start + i];
                const int num = d * step;
                // Integer division in C++ truncates toward zero, so negative products need their
                // own form. For -63 it gives -((63 + 255) / 256) = -1, where plain division would
                // give 0.
                const int floor_div = num >= 0 ? num / 256 : -((-num + 255) / 256);
                ASSERT_EQ(out[i], from[start + i] + floor_div) << "pair " << start + i;
            }
        }
    }
}

TEST(FadePalette, WritesOneRunFromTheFirstEntry) {
    Palette from{}, to{};
    to.fill(40);
    RecordingVga vga;
    // The 720 bytes are the 240 entries from 16 to 255. The pointers skip 48 bytes, three for each
    // of the 16 entries left out, so data and DAC index stay aligned.
    fade_palette(vga, 16, 720, 256, from.data() + 48, to.data() + 48);
    ASSERT_EQ(vga.dac_writes.size(), 1u);
    EXPECT_EQ(vga.dac_writes[0].first, 16);
    EXPECT_EQ(vga.dac_writes[0].bytes.size(), 720u);
    EXPECT_EQ(vga.dac_entry(15), (std::vector<std::uint8_t>{0, 0, 0}));
    EXPECT_EQ(vga.dac_entry(16), (std::vector<std::uint8_t>{40, 40, 40}));
    EXPECT_EQ(vga.dac_entry(255), (std::vector<std::uint8_t>{40, 40, 40}));
}

PaletteState masked_test_palettes() {
    PaletteState p;
    // Both patterns stay within 0 to 63, as after masking, and they differ from the first byte on
    // (0 against 20), so a mix-up of ramp and menu palette is noticed.
    for (std::size_t i = 0; i < PALETTE_BYTES; ++i) p.menu_palette[i] = (i * 7) % 64;
    for (std::size_t i = 0; i < COLOUR_SET_BYTES; ++i) p.glow_ramp[i] = (i * 5 + 20) % 64;
    return p;
}

// Counts the frames white_flash runs and what the DAC looked like at each.
class CountingTicker : public FrameTicker {
  public:
    // Keeps a reference, so the RecordingVga must outlive the ticker.
    explicit CountingTicker(const RecordingVga& vga) : vga_(vga) {}
    int frames = 0;
    std::vector<std::size_t> writes_seen;
    std::vector<bool> all_white_seen;
    // Samples the DAC at the moment white_flash waits for a frame, which a check after the call
    // could no longer see.
    void frame() override {
        ++frames;
        writes_seen.push_back(vga_.dac_writes.size());
        bool white = true;
        for (std::uint8_t c : vga_.video.dac) white = white && c == 63;
        all_white_seen.push_back(white);
    }

  private:
    const RecordingVga& vga_;
};

TEST(WhiteFlash, WhiteForFiveFramesThenTheMenuPalette) {
    PaletteState p = masked_test_palettes();
    // 260 is the value a finished glow fade leaves behind, so the test also shows that a flash
    // starts the fade again.
    p.glow_step = 260;
    RecordingVga vga;
    vga.video.dac_position = 301; // the all-white write does not set the index first
    CountingTicker ticker(vga);
    white_flash(p, vga, ticker);

    EXPECT_EQ(p.glow_step, 0);
    EXPECT_EQ(ticker.frames, 5);
    // One write seen in each of the five frames means that the menu palette is uploaded only after
    // the last of them.
    EXPECT_EQ(ticker.writes_seen, (std::vector<std::size_t>(5, 1)));
    EXPECT_EQ(ticker.all_white_seen, (std::vector<bool>(5, true)));
    ASSERT_EQ(vga.dac_writes.size(), 2u);
    // -1 marks a write made without setting the index. The 768 bytes fill the whole DAC from any
    // starting position, since the position wraps round.
    EXPECT_EQ(vga.dac_writes[0].first, -1);
    EXPECT_EQ(vga.dac_writes[0].bytes, std::vector<std::uint8_t>(768, 63));
    EXPECT_EQ(vga.dac_writes[1].first, 0);
    EXPECT_EQ(vga.dac_writes[1].bytes,
              std::vector<std::uint8_t>(p.menu_palette.begin(), p.menu_palette.end()));
}

TEST(GlowFade, SixtyFiveStepsFromTheRampToTheMenuColoursThenNothing) {
    PaletteState p = masked_test_palettes();
    RecordingVga vga;
    CountingTicker ticker(vga);
    // The flash sets glow_step to 0, which starts the fade this test counts.
    white_flash(p, vga, ticker);
    vga.dac_writes.clear();

    for (int call = 1; call <= 70; ++call) {
        SCOPED_TRACE(call);
        const std::size_t before = vga.dac_writes.size();
        glow_fade_step(p, vga);
        // Calls 66 to 70 must write nothing: the fade is over and the DAC is left alone.
        if (call > 65) {
            EXPECT_EQ(vga.dac_writes.size(), before);
            continue;
        }
        ASSERT_EQ(vga.dac_writes.size(), before + 1);
        const test::DacWrite& w = vga.dac_writes.back();
        EXPECT_EQ(w.first, 0);
        // 48 bytes are the first 16 DAC entries, the only ones the glow changes.
        EXPECT_EQ(w.bytes.size(), 48u);
        if (call == 1) {
            EXPECT_EQ(w.bytes, std::vector<std::uint8_t>(p.glow_ramp.begin(), p.glow_ramp.end()));
        }
        // Each call moves the step by 4, so call 1 fades with step 0, the pure ramp, and call 65
        // with step 256, the pure menu colours.
        if (call == 65) {
            EXPECT_EQ(w.bytes, std::vector<std::uint8_t>(p.menu_palette.begin(),
                                                         p.menu_palette.begin() + 48));
        }
    }
    // 65 calls of 4 make 260, and the five idle calls after them add nothing.
    EXPECT_EQ(p.glow_step, 260);
}

TEST(MaskStoredPalettes, KeepsTheLowSixBitsOfBothPalettes) {
    PaletteState p;
    p.menu_palette.fill(63);
    // 64 has only bit 6 set, so masking turns it into 0 and not into the brightest value, 63.
    p.menu_palette[765] = p.menu_palette[766] = p.menu_palette[767] = 64; // entry 255
    // 225 is 128 + 64 + 33, so both high bits have to go to leave 33.
    p.menu_palette[10] = 225;
    p.menu_palette[11] = 0x80 | 17;
    p.glow_ramp[3] = 0xC0 | 5;
    p.glow_ramp[47] = 64 + 58;
    mask_stored_palettes(p);
    EXPECT_EQ(p.menu_palette[765], 0);
    EXPECT_EQ(p.menu_palette[767], 0);
    EXPECT_EQ(p.menu_palette[10], 33);
    EXPECT_EQ(p.menu_palette[11], 17);
    EXPECT_EQ(p.menu_palette[0], 63);
    EXPECT_EQ(p.glow_ramp[3], 5);
    EXPECT_EQ(p.glow_ramp[47], 58);
    // The spot checks cover a few bytes; this makes sure that no byte of the palette was skipped.
    for (std::uint8_t c : p.menu_palette) EXPECT_LE(c, 63);
}

TEST(ConvertEndPalette, TakesThePaletteAtByte32AndDividesByFour) {
    const Image pixels{};
    const std::vector<std::uint8_t> raw = test::make_raw_image(
        [](int i) {
            // The three channels get different values, so swapped channels or a start that is off
            // by a byte would show: 255 / 4 is 63, 3 / 4 is 0 and 130 / 4 is 32.
            return static_cast<std::uint8_t>(i % 3 == 0 ? 255 : i % 3 == 1 ? 3 : 130);
        },
        pixels);
    PaletteState p;
    convert_end_palette(
        p, std::span<const std::uint8_t, RAW_IMAGE_BYTES>(raw.data(), RAW_IMAGE_BYTES));
    // The first and last entries are both checked, which covers the start and the full length of
    // the copied palette.
    EXPECT_EQ(p.end_palette[0], 63);
    EXPECT_EQ(p.end_palette[1], 0);
    EXPECT_EQ(p.end_palette[2], 32);
    EXPECT_EQ(p.end_palette[765], 63);
    EXPECT_EQ(p.end_palette[767], 32);
}

TEST(PresentFrame, CopiesTheWholeBackBuffer) {
    const Image back = test::make_background();
    RecordingVga vga;
    // The screen is filled with 99 first, so rows the copy missed would differ from the picture.
    vga.video.screen.fill(99);
    present_frame(vga, back);
    EXPECT_EQ(vga.video.screen, back);
}

} // namespace
} // namespace md::gfx
