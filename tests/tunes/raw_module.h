// A module assembled byte by byte in a test, for shapes the compiler never writes (odd track
// numbers, split runs, runs past row 63, 0xFF-padded names, leftover order entries).
#pragma once

#include <cctype>
#include <cstdint>
#include <string>
#include <vector>

namespace tunec::test {

// A GoogleTest case name from a description: letters and digits kept, the rest dropped.
inline std::string test_name(const char* what) {
    std::string out;
    bool upper = true;
    for (const char* p = what; *p; ++p) {
        if (std::isalnum(static_cast<unsigned char>(*p))) {
            out += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(*p))) : *p;
            upper = false;
        } else {
            upper = true;
        }
    }
    return out;
}

struct RawTrack {
    int number;
    std::vector<std::uint8_t> entries;
};

struct RawModule {
    std::string title = "RAW", author = "TEST";
    std::vector<std::uint8_t> order;
    std::vector<std::uint8_t> order_leftovers; // stored behind the played entries
    std::vector<std::vector<int>> patterns;    // nine track numbers each
    std::vector<RawTrack> tracks;
    struct Ins {
        int number;
        std::string name;
        std::vector<std::uint8_t> registers; // 11
        std::uint8_t pad = 0xFF;
    };
    std::vector<Ins> instruments;

    std::vector<std::uint8_t> bytes() const {
        std::vector<std::uint8_t> m(1072 + 18 * patterns.size() + 2, 0);
        std::copy(title.begin(), title.end(), m.begin());
        std::copy(author.begin(), author.end(), m.begin() + 24);
        for (const Ins& ins : instruments) {
            std::size_t at = 48 + 34 * (ins.number - 1);
            std::fill_n(m.begin() + at, 23, ins.pad);
            std::copy(ins.name.begin(), ins.name.end(), m.begin() + at);
            std::copy(ins.registers.begin(), ins.registers.end(), m.begin() + at + 23);
        }
        m[932] = static_cast<std::uint8_t>(order.size());
        m[933] = static_cast<std::uint8_t>(patterns.size() - 1);
        std::copy(order.begin(), order.end(), m.begin() + 934);
        std::copy(order_leftovers.begin(), order_leftovers.end(), m.begin() + 934 + order.size());
        for (std::size_t p = 0; p < patterns.size(); ++p) {
            for (int ch = 0; ch < 9; ++ch) {
                m[1072 + 18 * p + 2 * ch] = static_cast<std::uint8_t>(patterns[p][ch] & 0xFF);
                m[1072 + 18 * p + 2 * ch + 1] = static_cast<std::uint8_t>(patterns[p][ch] >> 8);
            }
        }
        std::size_t count_at = 1072 + 18 * patterns.size();
        m[count_at] = static_cast<std::uint8_t>(tracks.size());
        for (const RawTrack& t : tracks) {
            m.push_back(static_cast<std::uint8_t>(t.number & 0xFF));
            m.push_back(static_cast<std::uint8_t>(t.number >> 8));
            m.insert(m.end(), t.entries.begin(), t.entries.end());
        }
        return m;
    }
};

} // namespace tunec::test
