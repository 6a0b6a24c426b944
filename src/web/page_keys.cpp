// Draining the page's key queue.
#include "web/page_keys.h"

#include "platform/pc_key_map.h"
#include "web/page_bridge.h"

namespace md::web {

void PageKeys::retrace_begins(std::uint32_t frame, const platform::VideoState&) {
    PageKeyEvent e{};
    // The whole queue is emptied at one retrace, so a press and its release can both reach the
    // keyboard under the same frame number.
    while (page_next_key(e)) {
        const platform::KeyModifiers mods{e.shift, e.ctrl, e.alt, e.caps_lock, e.num_lock};
        const auto stroke = platform::pc_stroke_for_name(e.name, mods);
        if (!stroke) continue;
        if (!e.down) {
            // Matching goes by make code alone, so a release still clears its press when the
            // modifiers changed in between, provided both map to one make code.
            if (!down_[stroke->make]) continue;
            down_[stroke->make] = false;
            keyboard_.key_up(stroke->make);
            page_log_key(frame, stroke->make, false);
            continue;
        }
        if (down_[stroke->make]) continue; // the browser's own repeat
        down_[stroke->make] = true;
        keyboard_.key_down(stroke->make, stroke->entry);
        page_log_key(frame, stroke->make, true);
    }
}

} // namespace md::web
