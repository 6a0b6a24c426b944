// validate_module: the header, the order list, the pattern table, every stored track (number,
// uniqueness, entries within the data covering 64 rows) and the tracks the song plays. Stops at
// the first fault. Every read is checked against the size first.
#include "music/module_check.h"

#include "music/module.h"

#include <array>
#include <string>

namespace md::music {
namespace {

// Checks a module front to back, each stage relying on the limits the earlier ones proved: the
// header size allows the fixed reads, the last pattern fixes where the tracks begin, and the
// stored tracks are known before the patterns that name them are tested. Each failure returns
// through fault with the offset and a message but no module. Only a full pass yields a
// CheckedModule.
ModuleCheck fault(std::size_t offset, std::string message) {
    return {false, offset, std::move(message), std::nullopt};
}

// Walks one stored track from `at` (its first entry) and moves `at` behind it, or says why not.
ModuleCheck check_track_entries(std::span<const std::uint8_t> bytes, std::size_t& at,
                                const std::string& name) {
    unsigned rows = 0;
    while (rows < ROWS_PER_PATTERN) {
        if (at >= bytes.size())
            return fault(at, name + " ends at row " + std::to_string(rows) +
                                 ": the data stops before its entries cover 64 rows");
        const std::uint8_t b = bytes[at];
        // Tested before the general run case, since a run of 0 rows would use up a byte without
        // bringing the track nearer to 64 rows.
        if (b == 0x80)
            return fault(at, name + " has the run byte 0x80 at row " + std::to_string(rows) +
                                 ", which covers no row");
        if (b & 0x80) {
            // A run may overshoot: 0xFF at row 63 brings rows to 190 and simply ends the track.
            rows += b & 0x7Fu;
            at += 1;
        } else {
            // at is below the size here, so the subtraction cannot wrap.
            if (bytes.size() - at < 3)
                return fault(at, name + ": the note event at row " + std::to_string(rows) +
                                     " is cut off by the end of the data");
            rows += 1;
            at += 3;
        }
    }
    return {true, 0, {}, std::nullopt};
}

// "1 byte", "2 bytes".
std::string byte_count(std::size_t n) {
    return std::to_string(n) + (n == 1 ? " byte" : " bytes");
}

} // namespace

ModuleCheck validate_module(std::span<const std::uint8_t> bytes) {
    const std::size_t size = bytes.size();
    // Every fixed header offset lies below this size, so the header and order list reads below
    // need no test of their own.
    if (size < PATTERN_TABLE_OFFSET)
        return fault(size, "the module is " + byte_count(size) +
                               ", shorter than its fixed header of 1072 bytes");

    const std::uint8_t length = bytes[SONG_LENGTH_OFFSET];
    if (length < 1 || length > ORDER_SLOTS)
        return fault(SONG_LENGTH_OFFSET,
                     "song length is " + std::to_string(length) + "; it must be 1..128");
    const std::uint8_t last = bytes[LAST_PATTERN_OFFSET];
    if (last > 254)
        return fault(LAST_PATTERN_OFFSET,
                     "last pattern is " + std::to_string(last) + "; it must be 0..254");
    // Only the entries within the song length are checked; order slots behind it may hold
    // anything.
    for (std::size_t i = 0; i < length; ++i) {
        const std::uint8_t p = bytes[ORDER_LIST_OFFSET + i];
        if (p > last)
            return fault(ORDER_LIST_OFFSET + i,
                         "order " + std::to_string(i) + " plays pattern " + std::to_string(p) +
                             ", beyond the last pattern " + std::to_string(last));
    }

    // The pattern table's length depends on the last pattern: with last = 2 it ends at 1072 + 54 =
    // 1126, and the module needs at least 1128 bytes to hold the count.
    const std::size_t count_at = PATTERN_TABLE_OFFSET + PATTERN_SIZE * (last + 1u);
    if (size < count_at + 2)
        return fault(size, "the module is " + byte_count(size) + "; its " +
                               std::to_string(last + 1u) + " patterns and the track count need " +
                               std::to_string(count_at + 2));
    const std::uint16_t count = read_word(bytes, count_at);
    if (count < 1) return fault(count_at, "track count is 0; a module stores at least one track");

    // Index of the stored track that has each number, or -1.
    std::array<int, TRACK_TABLE_SIZE> stored;
    stored.fill(-1);
    std::size_t at = count_at + 2;
    for (unsigned k = 0; k < count; ++k) {
        const std::string index =
            "stored track " + std::to_string(k) + " of " + std::to_string(count);
        // at never exceeds size: the count word was in range, and check_track_entries stops at the
        // end of the data. The unsigned difference therefore cannot wrap.
        if (size - at < 2)
            return fault(at, index + " is missing: the data ends before its track number");
        const std::uint16_t number = read_word(bytes, at);
        // Must come before the number is used as an index into stored.
        if (number >= TRACK_TABLE_SIZE)
            return fault(at, index + " has track number " + std::to_string(number) +
                                 "; track numbers are 0..575");
        // rewind_tune keeps one position per track number, so a duplicate would silently replace
        // the earlier track.
        if (stored[number] >= 0)
            return fault(at, index + " has track number " + std::to_string(number) +
                                 ", already used by stored track " +
                                 std::to_string(stored[number]));
        stored[number] = static_cast<int>(k);
        at += 2;
        ModuleCheck entries =
            check_track_entries(bytes, at, "track " + std::to_string(number) + " (" + index + ")");
        if (!entries.ok) return entries;
    }

    // Runs after all tracks are read, because a pattern may name a track stored anywhere in the
    // data. Patterns that no order entry plays are not looked at.
    for (std::size_t i = 0; i < length; ++i) {
        const std::uint8_t p = bytes[ORDER_LIST_OFFSET + i];
        for (std::size_t ch = 0; ch < CHANNEL_COUNT; ++ch) {
            const std::size_t word_at = PATTERN_TABLE_OFFSET + PATTERN_SIZE * p + 2 * ch;
            const std::uint16_t t = read_word(bytes, word_at);
            // The range test comes first, so stored is not indexed with a number of 576 or more.
            if (t >= TRACK_TABLE_SIZE || stored[t] < 0)
                return fault(word_at, "order " + std::to_string(i) + " plays pattern " +
                                          std::to_string(p) + ", whose channel " +
                                          std::to_string(ch) + " names track " + std::to_string(t) +
                                          ", which is not stored");
        }
    }
    // Bytes left over behind the last track are accepted.
    return {true, 0, {}, CheckedModule{bytes}};
}

} // namespace md::music
