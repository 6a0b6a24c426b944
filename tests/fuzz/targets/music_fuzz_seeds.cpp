// Writes a few small valid modules into the directory given as the argument, as starting points
// for the music fuzzer (so it begins inside the format instead of at the header checks).
#include "support/module_builder.h"

#include <cstdio>
#include <fstream>
#include <string>

using namespace md::test;

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: music_fuzz_seeds DIR\n");
        return 2;
    }
    ModuleBuilder one;
    one.orders({0})
        .instrument(1, test_instrument())
        .pattern_all(0)
        .track_padded(0, {note_event(1, 4, 1, 0, 37), effect_event(7, 3)});
    ModuleBuilder jumps;
    jumps.orders({0, 1, 2}).instrument(1, test_instrument(1)).instrument(2, test_instrument());
    jumps.pattern({1, 0, 0, 0, 0, 0, 0, 0, 2}).pattern({2, 1, 0, 0, 0, 0, 0, 0, 0});
    jumps.pattern({0, 0, 0, 0, 0, 0, 0, 0, 3});
    jumps.track(0, {run(64)})
        .track_padded(1, {note_event(5, 3, 1, 1, 9), run(9), effect_event(6, 12)})
        .track_padded(2, {note_event(9, 5, 2, 8, 30), effect_event(9, 33), effect_event(9, 1)})
        .track(3, {run(40), effect_event(5, 1), run(90)});
    const Bytes seeds[] = {one.build(), jumps.build()};
    int n = 0;
    for (const Bytes& s : seeds) {
        std::ofstream out(std::string(argv[1]) + "/seed" + std::to_string(n++) + ".bin",
                          std::ios::binary);
        out.write(reinterpret_cast<const char*>(s.data()), static_cast<std::streamsize>(s.size()));
    }
    return 0;
}
