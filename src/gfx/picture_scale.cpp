// Separable filtering: each frame row that the output needs is scaled across once into one of two
// row buffers, and each output row is a copy of one of them or a blend of both. Rows inside one
// enlarged pixel are plain copies, so sharp scaling costs little more than a copy of the output.
#include "gfx/picture_scale.h"

#include "platform/vga_port.h"
#include "platform/video_state.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace md::gfx {
namespace {

// The taps of `out_size` outputs over `source` frame pixels enlarged `factor` times: each output
// pixel's centre is mapped into the enlarged image, and that image's two nearest pixels give the
// frame pixels and the weight.
std::vector<ScaleTap> taps(int out_size, int source, int factor) {
    std::vector<ScaleTap> result(static_cast<std::size_t>(out_size));
    const int enlarged = source * factor;
    for (int i = 0; i < out_size; ++i) {
        const double u = std::clamp((i + 0.5) * enlarged / out_size - 0.5, 0.0,
                                    static_cast<double>(enlarged - 1));
        const int u0 = static_cast<int>(std::floor(u));
        const int u1 = std::min(u0 + 1, enlarged - 1);
        int weight = static_cast<int>(std::lround((u - u0) * 256));
        const int first = u0 / factor, second = u1 / factor;
        if (first == second) weight = 0;
        result[static_cast<std::size_t>(i)] = {static_cast<std::uint16_t>(first),
                                               static_cast<std::uint16_t>(second),
                                               static_cast<std::uint16_t>(weight)};
    }
    return result;
}

// Each channel of a and b mixed as (a * (256 - w) + b * w) / 256, two channels at a time.
inline std::uint32_t blend(std::uint32_t a, std::uint32_t b, std::uint32_t w) {
    const std::uint32_t rb = ((a & 0xFF00FF) * (256 - w) + (b & 0xFF00FF) * w) >> 8;
    const std::uint32_t ag = (((a >> 8) & 0xFF00FF) * (256 - w) + ((b >> 8) & 0xFF00FF) * w) >> 8;
    return (rb & 0xFF00FF) | ((ag & 0xFF00FF) << 8);
}

// Two rows mixed pixel by pixel. The rows never overlap, which lets the compiler mix several
// pixels at once.
void blend_rows(const std::uint32_t* __restrict a, const std::uint32_t* __restrict b,
                std::uint32_t* __restrict out, int w, std::uint32_t weight) {
    for (int x = 0; x < w; ++x) out[x] = blend(a[x], b[x], weight);
}

void scale_row(const FrameScaler& s, const std::uint32_t* frame_row, std::uint32_t* out) {
    if (s.column_copies != 0) { // the usual case: each column repeated, nothing to look up
        for (int x = 0; x < platform::SCREEN_WIDTH; ++x) {
            for (int k = 0; k < s.column_copies; ++k) *out++ = frame_row[x];
        }
        return;
    }
    for (int x = 0; x < s.w; ++x) {
        const ScaleTap& t = s.columns[static_cast<std::size_t>(x)];
        out[x] = t.weight == 0 ? frame_row[t.first]
                               : blend(frame_row[t.first], frame_row[t.second], t.weight);
    }
}

// The scaled-across row of frame row `source`, computed into one of the two buffers if neither
// holds it (the older one is overwritten; rows are needed in ascending order).
const std::uint32_t* scaled_row(FrameScaler& s, const std::uint32_t* frame, int source, int keep) {
    if (s.row_a_source == source) return s.row_a.data();
    if (s.row_b_source == source) return s.row_b.data();
    const bool into_a = s.row_a_source != keep;
    std::vector<std::uint32_t>& row = into_a ? s.row_a : s.row_b;
    scale_row(s, frame + static_cast<std::ptrdiff_t>(source) * platform::SCREEN_WIDTH, row.data());
    (into_a ? s.row_a_source : s.row_b_source) = source;
    return row.data();
}

} // namespace

void frame_colours(const platform::VideoState& video, std::uint32_t* frame) {
    std::uint32_t colours[256];
    for (int i = 0; i < 256; ++i) {
        const std::uint8_t* c = &video.dac[static_cast<std::size_t>(i) * 3];
        colours[i] = 0xFF000000u | std::uint32_t{platform::dac_to_8bit(c[0])} << 16 |
                     std::uint32_t{platform::dac_to_8bit(c[1])} << 8 | platform::dac_to_8bit(c[2]);
    }
    for (std::size_t i = 0; i < platform::SCREEN_BYTES; ++i) frame[i] = colours[video.screen[i]];
}

void fit_scaler(FrameScaler& s, int w, int h, Prescale prescale) {
    if (s.w == w && s.h == h && s.prescale == prescale) return;
    s.w = w;
    s.h = h;
    s.prescale = prescale;
    s.columns = taps(w, platform::SCREEN_WIDTH, prescale.x);
    s.rows = taps(h, platform::SCREEN_HEIGHT, prescale.y);
    s.column_copies = w == platform::SCREEN_WIDTH * prescale.x ? prescale.x : 0;
    s.row_a.assign(static_cast<std::size_t>(w), 0);
    s.row_b.assign(static_cast<std::size_t>(w), 0);
}

void scale_frame(FrameScaler& s, const std::uint32_t* frame, std::uint32_t* out, int out_pitch) {
    s.row_a_source = s.row_b_source = -1; // a new frame
    for (int y = 0; y < s.h; ++y) {
        const ScaleTap& t = s.rows[static_cast<std::size_t>(y)];
        std::uint32_t* dest = out + static_cast<std::ptrdiff_t>(y) * out_pitch;
        const std::uint32_t* a = scaled_row(s, frame, t.first, t.second);
        if (t.weight == 0) {
            std::memcpy(dest, a, static_cast<std::size_t>(s.w) * sizeof(std::uint32_t));
            continue;
        }
        const std::uint32_t* b = scaled_row(s, frame, t.second, t.first);
        blend_rows(a, b, dest, s.w, t.weight);
    }
}

} // namespace md::gfx
