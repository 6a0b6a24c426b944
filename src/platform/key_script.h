// Scripted keys for runs without a keyboard: events "FRAME:press:KEY", "FRAME:release:KEY",
// "FRAME:tap:KEY", separated by commas or newlines. An event at FRAME happens when the FRAME-th
// retrace begins (FRAME 0: before the program starts). Reading files is the caller's business.
#pragma once

#include "platform/frame_observer.h"
#include "platform/pc_keyboard.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace md::platform {

struct KeyEvent {
    enum Action { Press, Release, Tap } action;
    std::uint32_t frame;
    PcKey key;
};

struct KeyScriptParse {
    std::vector<KeyEvent> events; // in frame order; events of one frame keep their script order
    std::string error;            // empty when the script is good
};

KeyScriptParse parse_key_script(std::string_view text);

// Plays a parsed script into a PcKeyboard: each retrace first lets a held key repeat, then applies
// that frame's events.
class KeyScript : public FrameObserver {
  public:
    KeyScript(PcKeyboard& keyboard, std::vector<KeyEvent> events);
    // Applies the frame-0 events; call once before the program starts.
    void start();
    void retrace_begins(std::uint32_t frame, const VideoState& video) override;

  private:
    void apply_through(std::uint32_t frame);

    PcKeyboard& keyboard_;
    std::vector<KeyEvent> events_;
    std::size_t next_ = 0;
};

} // namespace md::platform
