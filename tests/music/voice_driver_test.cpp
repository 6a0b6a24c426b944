// The voice driver: the port access order of a register write and of the reset, pitch to block
// and F-number, the volume law, and the register order of note_on.
#include "music/voice_driver.h"

#include "tune_fixture.h"

#include <gtest/gtest.h>

namespace md::music {
namespace {

using test::ModuleBuilder;
using test::note_event;
using test::OplAccess;
using test::RecordingOpl;
using test::run;
using test::TuneFixture;

TEST(OplWrite, SelectSixReadsDataTwentyTwoReads) {
    RecordingOpl chip;
    opl_write(chip, 0xB3, 0x2A);
    std::vector<OplAccess> expected{{OplAccess::Select, 0xB3}};
    expected.insert(expected.end(), 6, {OplAccess::Status, 0});
    expected.push_back({OplAccess::Data, 0x2A});
    expected.insert(expected.end(), 22, {OplAccess::Status, 0});
    EXPECT_EQ(chip.accesses, expected);
}

TEST(OplReset, AbsentChipGetsTheProbeAndNothingElse) {
    RecordingOpl chip;
    chip.status = 0x40; // bit 6 set: no chip
    Player player{&chip};
    opl_reset(player);
    const std::vector<OplAccess> expected{
        {OplAccess::Select, 2}, {OplAccess::Data, 1}, {OplAccess::Status, 0x40}};
    EXPECT_EQ(chip.accesses, expected);
    EXPECT_FALSE(player.player_enabled);
}

TEST(OplReset, PresentChipEndsSilentWithWaveformSelectOn) {
    RecordingOpl chip;
    chip.status = 0xBF; // every bit but bit 6: present
    Player player{&chip};
    opl_reset(player);
    EXPECT_TRUE(player.player_enabled);
    // The probe: select 2, data 1, one status read, then register writes only.
    ASSERT_GE(chip.accesses.size(), 3u);
    EXPECT_EQ(chip.accesses[2], (OplAccess{OplAccess::Status, 0xBF}));
    EXPECT_EQ(chip.accesses.size(), 3u + 256u * 30u);
    const auto writes = chip.writes();
    ASSERT_EQ(writes.size(), 1u + 256u);
    for (int r = 1; r <= 255; ++r) {
        EXPECT_EQ(writes[r].first, r);
        EXPECT_EQ(writes[r].second, r >= 0x40 && r <= 0x5F ? 0x3F : 0) << "register " << r;
    }
    EXPECT_EQ(writes.back(), (std::pair<std::uint8_t, std::uint8_t>{1, 0x20}));
    EXPECT_EQ(chip.registers[1], 0x20);
    EXPECT_EQ(chip.registers[2], 0);
    EXPECT_EQ(chip.registers[0xBD], 0);
    EXPECT_EQ(chip.registers[0x55], 0x3F);
    EXPECT_EQ(chip.registers[0x5F], 0x3F);
    EXPECT_EQ(chip.registers[0x60], 0);
}

TEST(OplReset, EnabledStaysOnceTheChipHasAnswered) {
    RecordingOpl chip;
    Player player{&chip};
    opl_reset(player);
    chip.status = 0xFF;
    opl_reset(player);
    EXPECT_TRUE(player.player_enabled);
}

TEST(PitchOf, TableEndsAndOctaveWrap) {
    struct Case {
        int note, octave, pitch;
    };
    const Case cases[] = {
        {1, 0, 1},    {1, 1, 345},  {12, 7, 2713}, {10, 3, 1267},
        {12, 0, 305}, {1, 8, 1},    {5, 15, 2498}, // only the octave's low 3 bits count
        {0, 2, 689},  {13, 2, 993}, {15, 2, 993},  // notes outside 1..12 take the nearest end
    };
    for (const Case& c : cases)
        EXPECT_EQ(pitch_of(static_cast<std::uint8_t>(c.note), static_cast<std::uint8_t>(c.octave)),
                  c.pitch)
            << c.note << "/" << c.octave;
}

TEST(SetPitch, BlockBoundaryAndClamps) {
    struct Case {
        int pitch;
        std::uint8_t a0, b0;
    };
    const Case cases[] = {
        {-5, 0x56, 0x21},   {0, 0x56, 0x21},    // F 342, block 0
        {343, 0xAD, 0x22},  {344, 0x56, 0x25},  // F 685 block 0; F 342 block 1
        {345, 0x57, 0x25},  {2713, 0x87, 0x3E}, // F 343 block 1; F 647 block 7
        {3000, 0x87, 0x3E}, {-32768, 0x56, 0x21},
    };
    for (const Case& c : cases) {
        RecordingOpl chip;
        Player player{&chip};
        set_pitch(player, 4, c.pitch);
        const std::vector<std::pair<std::uint8_t, std::uint8_t>> expected{{0xA4, c.a0},
                                                                          {0xB4, c.b0}};
        EXPECT_EQ(chip.writes(), expected) << c.pitch;
    }
}

// A tune whose instruments 1 (connection 0) and 2 (connection 1) have key scale bits 0x40/0x80,
// and instrument 3 (connection 1) both key scale bits on both operators.
ModuleBuilder two_instruments() {
    ModuleBuilder b;
    b.orders({0})
        .pattern_all(0)
        .track(0, {run(64)})
        .instrument(1, test::test_instrument(0, 0x40 | 20, 0x80 | 10))
        .instrument(2, test::test_instrument(1, 0x40 | 20, 0x80 | 10))
        .instrument(3, test::test_instrument(1, 0xC0 | 20, 0xC0 | 10));
    return b;
}

TEST(UpdateVolume, VolumeLawAndConnectionBit) {
    struct Case {
        const char* what;
        int instrument, volume, carrier, modulator;
        std::uint8_t car_written, mod_written;
    };
    const Case cases[] = {
        // volume 32: loudness 46, attenuation 17
        {"worked example", 1, 32, 10, 20, 0x80 | 27, 0x40 | 20},
        {"carrier clamps at 63", 1, 32, 50, 20, 0x80 | 63, 0x40 | 20},
        {"full volume, level 0", 1, 63, 0, 0, 0x80 | 0, 0x40 | 0},
        {"volume 0 is silent", 1, 0, 5, 7, 0x80 | 63, 0x40 | 7},
        {"connection 1 scales the modulator", 2, 32, 10, 20, 0x80 | 27, 0x40 | 37},
        {"connection 1 modulator clamps", 2, 0, 10, 20, 0x80 | 63, 0x40 | 63},
        {"volume above 63 plays as 63", 2, 100, 10, 20, 0x80 | 10, 0x40 | 20},
        {"both key scale bits kept", 3, 32, 10, 20, 0xC0 | 27, 0xC0 | 37},
    };
    for (const Case& c : cases) {
        TuneFixture f;
        f.start(two_instruments());
        f.channel(3).instrument = static_cast<std::uint8_t>(c.instrument);
        f.channel(3).volume = static_cast<std::uint8_t>(c.volume);
        f.state().carrier_level[3] = static_cast<std::uint8_t>(c.carrier);
        f.state().modulator_level[3] = static_cast<std::uint8_t>(c.modulator);
        update_volume(f.player, f.block, 3);
        // Channel 3's modulator is at operator offset 8: carrier 0x4B written first, then 0x48.
        const std::vector<std::pair<std::uint8_t, std::uint8_t>> expected{{0x4B, c.car_written},
                                                                          {0x48, c.mod_written}};
        EXPECT_EQ(f.chip.writes(), expected) << c.what;
    }
}

TEST(UpdateVolume, NoInstrumentWritesNothing) {
    TuneFixture f;
    f.start(two_instruments());
    f.channel(0).volume = 63;
    update_volume(f.player, f.block, 0);
    EXPECT_TRUE(f.chip.accesses.empty());
}

TEST(NoteOn, LoadsTheInstrumentInOrderAndRestartsTheNote) {
    TuneFixture f;
    ModuleBuilder b = two_instruments();
    b.instrument(3, {0x11, 0x47, 0x33, 0x44, 0x02, 0x66, 0x8C, 0x88, 0x99, 0x03, 0x0B});
    f.start(b);
    f.channel(7).instrument = 3;
    f.channel(7).volume = 63;
    f.state().current_event = {10, 3, 3, 0, 0}; // A, octave 3, instrument 3
    note_on(f.player, f.block, 7);
    // Channel 7: modulator offset 0x11, carrier 0x14.
    const std::vector<std::pair<std::uint8_t, std::uint8_t>> expected{
        {0x31, 0x11},
        {0x34, 0x66},
        {0x51, 0x47},
        {0x54, 0x8C},
        {0x71, 0x33},
        {0x74, 0x88},
        {0x91, 0x44},
        {0x94, 0x99},
        {0xF1, 0x02},
        {0xF4, 0x03},
        {0x54, 0x8C},
        {0x51, 0x40 | 7}, // volume 63: carrier level 12, modulator scaled (bit 0 = 1)
        {0xC7, 0x0B},
        {0xA7, 577 & 0xFF},
        {0xB7, 577 >> 8},
        {0xB7, (577 >> 8) + 3 * 4 + 0x20}};
    EXPECT_EQ(f.chip.writes(), expected);
    EXPECT_EQ(f.state().carrier_level[7], 12);
    EXPECT_EQ(f.state().modulator_level[7], 7);
}

TEST(NoteOn, EffectThreeOverridesLevelsBeforeAnyWrite) {
    struct Case {
        int parameter, carrier, modulator;
    };
    const Case cases[] = {
        {45, 35, 28},  // both digits: 63 - 7t, 63 - 7u
        {9, 10, 0},    // ones digit only: carrier as the instrument gave it
        {90, 0, 20},   // tens digit only
        {0, 10, 20},   // nothing overridden
        {127, 10, 14}, // a tens digit of 12 lies beyond the scale: carrier kept; ones 7 applies
        {100, 10, 20},
    };
    for (const Case& c : cases) {
        TuneFixture f;
        f.start(two_instruments());
        f.channel(0).instrument = 1;
        f.channel(0).volume = 63;
        f.state().current_event = {1, 4, 1, 3, static_cast<std::uint8_t>(c.parameter)};
        note_on(f.player, f.block, 0);
        EXPECT_EQ(f.state().carrier_level[0], c.carrier) << c.parameter;
        EXPECT_EQ(f.state().modulator_level[0], c.modulator) << c.parameter;
        // The raw level bytes still go out first; the scaled ones follow from the new levels.
        const auto w = f.chip.writes();
        ASSERT_EQ(w.size(), 16u);
        EXPECT_EQ(w[2], (std::pair<std::uint8_t, std::uint8_t>{0x40, 0x40 | 20}));
        EXPECT_EQ(w[10], (std::pair<std::uint8_t, std::uint8_t>{0x43, 0x80 | c.carrier}));
        EXPECT_EQ(w[11], (std::pair<std::uint8_t, std::uint8_t>{0x40, 0x40 | c.modulator}));
    }
}

TEST(NoteOn, NoInstrumentOrOneBeyondTheTablesWritesNothingAndKeepsLevels) {
    // Instrument 0 means no instrument; instruments 27..31 and notes 13..15 name no record and no
    // F-number.
    const Event events[] = {
        {5, 2, 0, 0, 0}, {5, 2, 27, 0, 0}, {5, 2, 31, 0, 0}, {13, 2, 1, 0, 0}, {15, 2, 2, 3, 45}};
    for (const Event& e : events) {
        TuneFixture f;
        f.start(two_instruments());
        f.state().carrier_level[2] = 33;
        f.state().modulator_level[2] = 44;
        f.state().current_event = e;
        note_on(f.player, f.block, 2);
        EXPECT_TRUE(f.chip.accesses.empty()) << int{e.note} << "/" << int{e.instrument};
        EXPECT_EQ(f.state().carrier_level[2], 33);
        EXPECT_EQ(f.state().modulator_level[2], 44);
    }
}

} // namespace
} // namespace md::music
