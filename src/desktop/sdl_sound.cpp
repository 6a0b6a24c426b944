// Opening the device quietly (its libraries' complaints replaced by one warning), and the
// callback, which only reads the queue: it never blocks and never allocates.
#include "desktop/sdl_sound.h"

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace md::desktop {
namespace {

constexpr int WANTED_RATE = 48000;
constexpr int READ_MS = 10; // a device read of 10 ms: short enough for the latency, long enough
                            // that the callback is not starved on a busy desktop
constexpr int START_WAIT_MS = 2000; // the longest wait for the device to start reading

std::int64_t steady_ns() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Standard error closed for the lifetime of the value. The sound libraries under SDL report a
// machine without a sound card there in a dozen lines of their own; the caller says it in one.
class QuietStderr {
  public:
    QuietStderr() {
        std::fflush(stderr);
        saved_ = dup(STDERR_FILENO);
        const int null = open("/dev/null", O_WRONLY);
        if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
        if (null >= 0) close(null);
    }
    ~QuietStderr() {
        if (saved_ < 0) return;
        dup2(saved_, STDERR_FILENO);
        close(saved_);
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

  private:
    int saved_ = -1;
};

} // namespace

void SDLCALL SdlSound::callback(void* self, Uint8* stream, int len) {
    auto* sound = static_cast<SdlSound*>(self);
    sound->queue_.read(reinterpret_cast<std::int16_t*>(stream),
                       static_cast<std::size_t>(len) / sizeof(std::int16_t), steady_ns());
}

SdlSound::~SdlSound() {
    if (device_ != 0) SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

const char* SdlSound::driver() const {
    const char* name = SDL_GetCurrentAudioDriver();
    return name ? name : "?";
}

std::unique_ptr<SdlSound> open_sdl_sound(std::string& error) {
    const QuietStderr quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("no sound: ") + SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<SdlSound> sound(new SdlSound());
    SDL_AudioSpec want{};
    want.freq = WANTED_RATE;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = static_cast<Uint16>(WANTED_RATE * READ_MS / 1000);
    want.callback = &SdlSound::callback;
    want.userdata = sound.get();
    // SDL turns the mono samples into the device's channels; the rate is the device's own, and
    // the chip's output is resampled to it. The read size stays as asked (SDL 2.26 sizes its
    // callback buffer from the asked size even when it changes the read size).
    sound->device_ =
        SDL_OpenAudioDevice(nullptr, 0, &want, &sound->spec_, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (sound->device_ == 0) {
        error = std::string("no sound device: ") + SDL_GetError();
        return nullptr; // the destructor leaves the audio subsystem
    }
    sound->feed_.emplace(sound->queue_, static_cast<double>(sound->spec_.freq),
                         static_cast<std::size_t>(sound->spec_.samples));
    SDL_PauseAudioDevice(sound->device_, 0);
    // A sound server may take a while (a second, on some) before the stream plays; the show
    // starts once it does, so that none of its sound is lost to the wait.
    const std::int64_t give_up = steady_ns() + START_WAIT_MS * 1'000'000LL;
    while (sound->queue_.reads() < 2 && steady_ns() < give_up) SDL_Delay(2);
    return sound;
}

} // namespace md::desktop
