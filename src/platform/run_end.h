// The ways a run of the show is ended from outside the show: what a port's poll or a frame
// observer may throw out of the frame loop. The show's own end is ProgramExit (dos_services.h),
// thrown by exit_program; show::run_to_exit turns all three into how the run ended.
#pragma once

#include <cstdint>

namespace md::platform {

// Thrown at the start of the frame after the last one a run may have (the --frames safety net).
struct FrameLimitReached {
    std::uint32_t frames;
};

// Thrown once the user has asked the program to end (the window closed, Ctrl+C): the show then
// ends by its own quit, the chip silenced, the text mode back and the sign-off printed.
struct QuitRequested {};

} // namespace md::platform
