// The shared key table: keys found by their standard names (as a browser reports them) give the
// PC's make codes and queue entries; every key is found the same way by name and by usage.
#include "platform/pc_key_map.h"
#include "platform/pc_keyboard.h"

#include "support/stroke_check.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace md::platform {
namespace {

// One key press with its modifiers and the stroke expected from it.
struct Case {
    const char* name;
    KeyModifiers mods;
    std::uint8_t make;
    int entry; // AH << 8 | AL, or -1 for no queue entry
};

constexpr KeyModifiers NONE{};
constexpr KeyModifiers SHIFT{.shift = true};
constexpr KeyModifiers CAPS{.caps_lock = true};
constexpr KeyModifiers NUM{.num_lock = true};

TEST(PcKeyMap, NamedKeysGiveThePcMakeCodesAndQueueEntries) {
    // The low byte of an entry is the character. Num Lock turns Numpad8 from 0 into '8' (0x38);
    // Caps Lock gives 'A' (0x41), but Shift with Caps Lock cancels out to 'a' (0x61); Ctrl+Z gives
    // 0x1A; Caps Lock leaves Digit1 at '1'. ShiftLeft and F11 have a make code yet queue nothing.
    const Case cases[] = {
        {"Escape", NONE, 0x01, 0x011B},
        {"Enter", NONE, 0x1C, 0x1C0D},
        {"NumpadEnter", NONE, 0x1C, 0x1C0D},
        {"ArrowUp", NONE, 0x48, 0x4800},
        {"ArrowDown", SHIFT, 0x50, 0x5000}, // grey keys ignore Shift
        {"Numpad8", NONE, 0x48, 0x4800},
        {"Numpad8", NUM, 0x48, 0x4838},
        {"KeyA", CAPS, 0x1E, 0x1E41},
        {"KeyA", {.shift = true, .caps_lock = true}, 0x1E, 0x1E61},
        {"KeyZ", {.ctrl = true}, 0x2C, 0x2C1A},
        {"Digit1", CAPS, 0x02, 0x0231},
        {"Quote", SHIFT, 0x28, 0x2822},
        {"ShiftLeft", SHIFT, 0x2A, -1},
        {"F11", NONE, 0x57, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::expect_stroke(pc_stroke_for_name(c.name, c.mods), c.make, c.entry);
    }
    // An unknown name, an empty name and usage 0 must all give no stroke.
    EXPECT_FALSE(pc_stroke_for_name("F13", NONE));
    EXPECT_FALSE(pc_stroke_for_name("", NONE));
    EXPECT_FALSE(pc_stroke_for_usage(0, NONE));
}

TEST(PcKeyMap, NamesAndUsagesAreUniqueAndFindTheSameKey) {
    std::set<std::string_view> names;
    std::set<std::uint16_t> usages;
    for (const PcKeyRow& row : pc_key_rows()) {
        SCOPED_TRACE(std::string(row.name));
        // insert reports false in second when the value is already in the set, so a repeated name
        // or usage fails on the row that repeats it.
        EXPECT_TRUE(names.insert(row.name).second);
        EXPECT_TRUE(usages.insert(row.usage).second);
        const auto by_name = pc_stroke_for_name(row.name, SHIFT);
        const auto by_usage = pc_stroke_for_usage(row.usage, SHIFT);
        // Both lookups must succeed before they are dereferenced below. Of the queue entry only
        // its presence is compared, not its codes.
        ASSERT_TRUE(by_name && by_usage);
        EXPECT_EQ(by_name->make, by_usage->make);
        EXPECT_EQ(by_name->entry.has_value(), by_usage->entry.has_value());
    }
}

TEST(PcKeyMap, LettersAndDigitsCarryTheCodesOfTheScriptKeys) {
    for (const char* n = "abcdefghijklmnopqrstuvwxyz0123456789"; *n; ++n) {
        const std::string script_name(1, *n);
        // Digits sort below 'a' in ASCII, so one comparison tells them apart: 'q' becomes "KeyQ"
        // and '7' becomes "Digit7".
        const std::string key_name =
            (*n >= 'a' ? "Key" + std::string(1, static_cast<char>(*n - 'a' + 'A'))
                       : "Digit" + script_name);
        const auto script = pc_key_named(script_name);
        const auto stroke = pc_stroke_for_name(key_name, NONE);
        // The entry is checked as well as the stroke, because a key such as F11 has a stroke
        // without an entry.
        ASSERT_TRUE(script && stroke && stroke->entry) << key_name;
        EXPECT_EQ(stroke->make, script->entry.scan_code) << key_name;
        EXPECT_EQ(stroke->entry->character, script->entry.character) << key_name;
    }
}

} // namespace
} // namespace md::platform
