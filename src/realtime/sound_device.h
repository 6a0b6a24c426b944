// A sound device as the frame loop sees it: the feed that takes each frame's samples at the
// device's rate, and what the device is. It opens nothing: the device and its library live in the
// desktop room, which hands one of these over.
#pragma once

#include "realtime/sound_feed.h"

namespace md::realtime {

class SoundDevice {
  public:
    virtual ~SoundDevice() = default;
    virtual SoundFeed& feed() = 0;
    virtual int rate() const = 0;        // samples a second
    virtual int device_read() const = 0; // samples the device takes at each read
    virtual const char* driver() const = 0;
};

} // namespace md::realtime
