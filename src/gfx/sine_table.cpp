// build_sine_table: 1,024 rotation steps in 32-bit signed fixed point.
#include "gfx/sine_table.h"

#include "gfx/fixed_point.h"

namespace md::gfx {

void build_sine_table(SineTable& table) {
    std::int32_t p = SINE_ONE;
    std::int32_t q = 0;
    for (SineEntry& entry : table) {
        // The point never lies farther than 65536 from the origin, so both sums fit in 32 bits;
        // they are formed in 64 bits only to keep the compiler free of any overflow question.
        const auto next_p = static_cast<std::int32_t>(
            (std::int64_t{p} * SINE_STEP_COS - std::int64_t{q} * SINE_STEP_SIN) >>
            SINE_ROTATION_SHIFT);
        const auto next_q = static_cast<std::int32_t>(
            (std::int64_t{p} * SINE_STEP_SIN + std::int64_t{q} * SINE_STEP_COS) >>
            SINE_ROTATION_SHIFT);
        p = next_p;
        q = next_q;
        entry = SineEntry{p, q};
    }
}

} // namespace md::gfx
