// Which audio files a run writes, named by the command line or a command; what AudioOutputs opens.
// Names only: nothing is opened here.
#pragma once

#include <cstdint>
#include <string>

namespace md::outputs {

// The audio files a run writes; an empty name writes no such file.
struct AudioFiles {
    std::string wav;               // the sound, mono 16-bit
    std::string vgm;               // the register stream
    std::uint32_t sample_rate = 0; // the WAV file's rate; 0: the chip's own
    std::string title, author;     // the VGM tags

    bool any() const { return !wav.empty() || !vgm.empty(); }
};

} // namespace md::outputs
