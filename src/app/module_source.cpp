#include "app/module_source.h"

#include "music/module_check.h"
#include "res/tunes.h"

#include <fstream>
#include <iterator>

namespace md::app {

std::optional<ModuleSource> load_module_source(const std::string& arg, std::string& error) {
    ModuleSource src;
    if (arg.size() == 1 && arg[0] >= '1' && arg[0] <= '9') {
        const int index = arg[0] - '1';
        const auto bytes = res::TUNE_MODULES[index];
        src.name = "tune " + arg;
        if (bytes.empty()) {
            error = src.name + ": not in this build";
            return std::nullopt;
        }
        src.bytes.assign(bytes.begin(), bytes.end());
        src.rate = {res::TICK_RATE_PAIRS[index][0], res::TICK_RATE_PAIRS[index][1]};
    } else {
        src.name = arg;
        std::ifstream in(arg, std::ios::binary);
        if (!in) {
            error = arg + ": cannot read the file";
            return std::nullopt;
        }
        src.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (in.bad()) {
            error = arg + ": cannot read the file";
            return std::nullopt;
        }
        src.rate = {2, 2};
    }
    const music::ModuleCheck check = music::validate_module(src.bytes);
    if (!check.ok) {
        error = src.name + ": offset " + std::to_string(check.offset) + ": " + check.message;
        return std::nullopt;
    }
    return src;
}

} // namespace md::app
