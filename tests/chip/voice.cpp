// Voice set-up and measurement helpers for the chip behaviour tests.
#include "voice.h"

#include <cmath>

namespace md::test {

chip::Opl2 chip_with(const Voice& v) {
    chip::Opl2 chip;
    chip::opl2_reset(chip);
    for (int r = 0x40; r <= 0x55; ++r) chip::opl2_write(chip, static_cast<std::uint8_t>(r), 0x3F);
    chip::opl2_write(chip, 0x01, 0x20);
    const std::uint8_t writes[][2] = {{0x20, v.mod_20}, {0x40, v.mod_40}, {0x60, v.mod_60},
                                      {0x80, v.mod_80}, {0xE0, v.mod_e0}, {0x23, v.car_20},
                                      {0x43, v.car_40}, {0x63, v.car_60}, {0x83, v.car_80},
                                      {0xE3, v.car_e0}, {0xC0, v.c0}};
    for (const auto& w : writes) chip::opl2_write(chip, w[0], w[1]);
    chip::opl2_write(chip, 0xA0, static_cast<std::uint8_t>(v.fnum & 0xFF));
    // Every slot has taken the voice before the key goes on, as it would have on a bus, where a
    // driver writes the voice a few writes before the key.
    render(chip, chip::MAX_TAKE_DELAY);
    return chip;
}

void key(chip::Opl2& chip, const Voice& v, bool on) {
    chip::opl2_write(chip, 0xB0,
                     static_cast<std::uint8_t>((on ? 0x20 : 0) | (v.block << 2) | (v.fnum >> 8)));
}

std::vector<std::int16_t> render(chip::Opl2& chip, std::size_t count) {
    std::vector<std::int16_t> out(count);
    chip::opl2_generate(chip, out.data(), count);
    return out;
}

double rms(const std::vector<std::int16_t>& x, std::size_t from, std::size_t to) {
    double s = 0;
    for (std::size_t i = from; i < to; ++i) s += double(x[i]) * double(x[i]);
    return std::sqrt(s / double(to - from));
}

double db(double ratio) {
    return 20.0 * std::log10(ratio);
}

double frequency(const std::vector<std::int16_t>& x, std::size_t from, std::size_t to) {
    double first = -1, last = -1;
    int crossings = 0;
    for (std::size_t i = from + 1; i < to; ++i) {
        if (x[i - 1] < 0 && x[i] >= 0) {
            double t = double(i - 1) + double(-x[i - 1]) / double(x[i] - x[i - 1]);
            if (first < 0)
                first = t;
            else
                ++crossings;
            last = t;
        }
    }
    return crossings > 0 ? RATE * crossings / (last - first) : 0.0;
}

} // namespace md::test
