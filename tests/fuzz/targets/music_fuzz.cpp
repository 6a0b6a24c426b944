// libFuzzer entry for the music system: each input is a module file.
#include "music_fuzz_harness.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    md::fuzz::fuzz_one_module({data, size});
    return 0;
}
