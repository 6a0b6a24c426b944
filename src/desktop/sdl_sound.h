// The sound device through SDL: the default output opened for mono 16-bit samples (48 kHz asked,
// the device's own rate taken), read every 10 ms or so by SDL's callback thread from a SoundQueue
// that the frame loop fills through the SoundFeed. Opening can fail (no device): open_sdl_sound
// says why and the caller goes on without sound.
#pragma once

#include "realtime/sound_device.h"
#include "realtime/sound_feed.h"
#include "realtime/sound_queue.h"

#include <SDL_audio.h>

#include <memory>
#include <optional>
#include <string>

namespace md::desktop {

class SdlSound : public realtime::SoundDevice {
  public:
    ~SdlSound() override; // stops the callback before the queue goes
    SdlSound(const SdlSound&) = delete;
    SdlSound& operator=(const SdlSound&) = delete;

    realtime::SoundFeed& feed() override { return *feed_; }
    const realtime::SoundQueue& queue() const { return queue_; }
    int rate() const override { return spec_.freq; }
    int device_read() const override { return spec_.samples; }
    const char* driver() const override;

  private:
    friend std::unique_ptr<SdlSound> open_sdl_sound(std::string& error);

    SdlSound() = default;
    static void SDLCALL callback(void* self, Uint8* stream, int len);

    SDL_AudioDeviceID device_ = 0;
    SDL_AudioSpec spec_{};
    realtime::SoundQueue queue_;
    std::optional<realtime::SoundFeed> feed_;
};

// The default sound device, playing (silence until the feed has samples) once it has begun to
// read; nothing, with `error` set to one line, when there is none.
std::unique_ptr<SdlSound> open_sdl_sound(std::string& error);

} // namespace md::desktop
