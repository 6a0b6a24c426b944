// libFuzzer entry for the tune-notation compiler: each input is the text of a .tune source.
#include "notation_fuzz_harness.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    md::fuzz::fuzz_one_notation({reinterpret_cast<const char*>(data), size});
    return 0;
}
