// The page's key events into the PC keyboard, at each retrace, the way the window passes its own:
// through the shared key table, a held key's browser repeats ignored (the PC keyboard repeats by
// itself), a release sent only for a press that went through. F11 and Alt+Enter never reach the
// show: the page keeps them for fullscreen.
#pragma once

#include "platform/frame_observer.h"
#include "platform/pc_keyboard.h"

#include <bitset>
#include <cstdint>

namespace md::web {

class PageKeys : public platform::FrameObserver {
  public:
    explicit PageKeys(platform::PcKeyboard& keyboard) : keyboard_(keyboard) {}
    // Attached after the key script: a scripted key repeats first, then the page's keys come in.
    void retrace_begins(std::uint32_t frame, const platform::VideoState& video) override;

  private:
    platform::PcKeyboard& keyboard_;
    std::bitset<256> down_; // make codes whose press went to the keyboard
};

} // namespace md::web
