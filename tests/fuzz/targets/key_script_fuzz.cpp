// libFuzzer entry for the key-script parser: each input is the text of an --input script.
#include "key_script_fuzz_harness.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    md::fuzz::fuzz_one_key_script({reinterpret_cast<const char*>(data), size});
    return 0;
}
