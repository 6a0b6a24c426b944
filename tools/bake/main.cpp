// bake: the asset baker's command line.
//   bake generate <assets-dir> <out-dir>     check every rule, then write the generated sources
//   bake check <assets-dir>                  check every rule only
//   bake preview <assets-dir> <what> <out.png> [--scale N] [--glow] [--dress] [--slogan N]
//                [--select N] [--frames N] [--cycle N]
// Broken rules are printed as file:line messages and make the exit status 1, stopping the build.
#include "bake/diagnostics.h"
#include "bake/emit.h"
#include "bake/preview.h"
#include "bake/resource_set.h"
#include "bake/rules.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

int usage() {
    std::fprintf(stderr, "usage: bake generate <assets-dir> <out-dir>\n"
                         "       bake check <assets-dir>\n"
                         "       bake preview <assets-dir> <what> <out.png> [--scale N] [--glow] "
                         "[--dress]\n"
                         "                    [--slogan N] [--select N] [--frames N] [--cycle N]\n"
                         "  <what>:");
    for (const std::string& n : bake::preview_names()) std::fprintf(stderr, " %s", n.c_str());
    std::fprintf(stderr, "\n");
    return 2;
}

bool report(const bake::Diagnostics& diag) {
    for (const std::string& e : diag.errors) std::fprintf(stderr, "%s\n", e.c_str());
    if (!diag.ok())
        std::fprintf(stderr, "bake: %zu broken rule(s); nothing written\n", diag.errors.size());
    return diag.ok();
}

bool parse_options(const std::vector<std::string>& args, bake::PreviewRequest& request) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--glow")
            request.glow = true;
        else if (a == "--dress")
            request.dress = true;
        else if (i + 1 < args.size() && (a == "--scale" || a == "--slogan" || a == "--select" ||
                                         a == "--frames" || a == "--cycle")) {
            int v = std::atoi(args[++i].c_str());
            (a == "--scale"    ? request.scale
             : a == "--slogan" ? request.slogan
             : a == "--select" ? request.selected
             : a == "--frames" ? request.frames
                               : request.cycle) = v;
        } else {
            return false;
        }
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() < 2) return usage();
    const std::string& command = args[0];
    bake::Diagnostics diag;
    bake::ResourceSet set = bake::build_resource_set(args[1], diag);
    bake::check_resource_set(set, diag);
    if (command == "check" && args.size() == 2) return report(diag) ? 0 : 1;
    if (command == "generate" && args.size() == 3) {
        if (!report(diag)) return 1;
        bake::write_sources(set, args[2], diag);
        return report(diag) ? 0 : 1;
    }
    if (command == "preview" && args.size() >= 4) {
        bake::PreviewRequest request;
        request.what = args[2];
        if (!parse_options({args.begin() + 4, args.end()}, request)) return usage();
        report(diag); // a preview of broken art is still worth looking at
        bake::RgbImage image;
        std::string error;
        if (!bake::render_preview(set, request, image, error)) {
            std::fprintf(stderr, "bake: %s\n", error.c_str());
            return usage();
        }
        if (!bake::write_png(args[3], image)) {
            std::fprintf(stderr, "bake: cannot write %s\n", args[3].c_str());
            return 1;
        }
        return 0;
    }
    return usage();
}
