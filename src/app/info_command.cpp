#include "app/info_command.h"

#include "app/module_source.h"
#include "music/module_info.h"

namespace md::app {

int run_info_command(const Options& o, std::FILE* out, std::FILE* err) {
    std::string error;
    const std::optional<ModuleSource> src = load_module_source(o.module, error);
    if (!src) {
        std::fprintf(err, "musicdisk: %s\n", error.c_str());
        return 1;
    }
    const music::TickRatePair rate =
        o.rate ? music::TickRatePair{o.rate->first, o.rate->second} : src->rate;
    for (const auto& [name, value] : music::describe_module(src->bytes, rate)) {
        std::fprintf(out, "%s: %s\n", name.c_str(), value.c_str());
    }
    return 0;
}

} // namespace md::app
