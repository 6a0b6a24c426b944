// The page's program: reads the URL's key script and clock values, runs the show on the page's
// rig and tells the page how it ended. With ?bench=chip it times the chip instead of showing.
#include "platform/key_script.h"
#include "show/builtin_content.h"
#include "show/show.h"
#include "web/chip_speed.h"
#include "web/page_bridge.h"
#include "web/page_rig.h"

#include <charconv>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace md;

// "12,34,56": values 0..99 for the first time-of-day reads; an error message when bad.
std::string parse_hundredths(std::string_view text, std::vector<std::uint8_t>& out) {
    out.clear();
    while (true) {
        const std::size_t comma = text.find(',');
        const std::string_view item = text.substr(0, comma);
        unsigned n = 0;
        const auto [end, ec] = std::from_chars(item.data(), item.data() + item.size(), n);
        if (item.empty() || ec != std::errc() || end != item.data() + item.size() || n > 99) {
            return "hundredths: '" + std::string(item) + "' is not a value 0..99";
        }
        out.push_back(static_cast<std::uint8_t>(n));
        if (comma == std::string_view::npos) return {};
        text.remove_prefix(comma + 1);
    }
}

int run_bench(const std::string& what) {
    if (what != "chip") {
        md::web::page_show_ended(false, ("bench: unknown measurement '" + what + "'").c_str());
        return 1;
    }
    md::web::page_report("chipSpeed", md::web::measure_chip_speed(0, 120.0));
    md::web::page_show_ended(false, nullptr);
    return 0;
}

} // namespace

int main() {
    std::string bench;
    if (md::web::page_parameter("bench", bench)) return run_bench(bench);

    std::string input, hundredths_text;
    md::platform::KeyScriptParse script;
    if (md::web::page_parameter("input", input)) {
        script = md::platform::parse_key_script(input);
        if (!script.error.empty()) {
            md::web::page_show_ended(false, ("input: " + script.error).c_str());
            return 1;
        }
    }
    std::vector<std::uint8_t> hundredths;
    if (md::web::page_parameter("hundredths", hundredths_text)) {
        const std::string error = parse_hundredths(hundredths_text, hundredths);
        if (!error.empty()) {
            md::web::page_show_ended(false, error.c_str());
            return 1;
        }
    }

    const auto rig = std::make_unique<md::web::PageRig>(
        std::move(script.events), std::move(hundredths), md::web::page_audio_rate());
    const auto show =
        std::make_unique<md::show::Show>(rig->ports(), md::show::builtin_show_content());
    md::show::run_to_exit(*show); // the page has no frame limit: the show ends by its quit
    md::web::page_show_ended(!rig->vga.video().graphics_mode, nullptr);
    return 0;
}
