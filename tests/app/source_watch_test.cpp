// --watch's view of the source file, through the kernel's notification and by polling: a save by
// rename is picked up, a save that does not compile prints its message once and hands nothing on,
// and a file that goes away is waited for.
#include "app/source_watch.h"
#include "support/temp_path.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>

namespace md::app {
namespace {

// One held note on channel 0, with `effect` on it.
std::string tune_text(const std::string& title, const std::string& effect = "....") {
    return "title \"" + title +
           "\"\nauthor \"TESTS\"\n"
           "instrument 1 \"TONE\"\n"
           "  modulator mult 1 level 63 attack 15 decay 0 sustain 0 release 8 wave 0\n"
           "  carrier mult 1 level 0 attack 15 decay 0 sustain 0 release 8 wave 0 hold\n"
           "order 0\npattern 0\n"
           "0 | C-4 01 " +
           effect +
           " | ... .. .... | ... .. .... | ... .. .... | ... .. .... | ... .. .... "
           "| ... .. .... | ... .. .... | ... .. 7035\n";
}

// Writes a new file beside the path and renames it over, as many editors save.
void save_by_rename(const std::string& path, const std::string& text) {
    std::ofstream(path + ".saving", std::ios::binary) << text;
    std::filesystem::rename(path + ".saving", path);
}

std::string read_all(std::FILE* f) {
    std::fflush(f);
    std::rewind(f);
    std::string s;
    for (int c; (c = std::fgetc(f)) != EOF;) s.push_back(static_cast<char>(c));
    return s;
}

// Polls `watch` until `err` holds `text` or `limit` has passed; false then.
bool poll_until_said(SourceWatch& watch, std::FILE* err, const std::string& text,
                     std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        EXPECT_FALSE(watch.poll());
        if (read_all(err).find(text) != std::string::npos) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

// Polls `watch` for up to `limit`, as the frame loop does; the first version handed on.
std::optional<ModuleSource> poll_for(SourceWatch& watch, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        if (std::optional<ModuleSource> s = watch.poll()) return s;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return std::nullopt;
}

std::size_t count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

TEST(SourceWatch, FollowsSavesByRenameAndInPlaceAndReportsABrokenOneOnce) {
    for (const bool poll_only : {false, true}) {
        SCOPED_TRACE(poll_only ? "polling" : "notified");
        const std::string path = test::temp_path(poll_only ? "polled.tune" : "notified.tune");
        std::ofstream(path, std::ios::binary) << tune_text("FIRST");
        std::FILE* err = std::tmpfile();
        SourceWatch watch(path, tune_text("FIRST"), err, poll_only);
        EXPECT_EQ(watch.file().notified(), !poll_only);
        const auto limit = std::chrono::milliseconds(2000);
        // Long enough for a change to be seen that is not expected to show.
        const auto quiet = std::chrono::milliseconds(poll_only ? 700 : 100);

        save_by_rename(path, tune_text("SECOND"));
        std::optional<ModuleSource> second = poll_for(watch, limit);
        ASSERT_TRUE(second);
        EXPECT_NE(std::string(second->bytes.begin(), second->bytes.end()).find("SECOND"),
                  std::string::npos);

        // A broken save in place: its message once, nothing handed on, not even when the same
        // text is saved again.
        std::ofstream(path, std::ios::binary) << tune_text("BROKEN") << "not a row\n";
        EXPECT_TRUE(poll_until_said(watch, err, "last version plays on", limit));
        std::ofstream(path, std::ios::binary) << tune_text("BROKEN") << "not a row\n";
        EXPECT_FALSE(poll_for(watch, quiet));
        const std::string said = read_all(err);
        EXPECT_EQ(count(said, path + ":9: error: "), 1u) << said;
        EXPECT_EQ(count(said, "does not compile; the last version plays on"), 1u) << said;

        // Gone, then back: the path is still watched.
        std::filesystem::remove(path);
        EXPECT_FALSE(poll_for(watch, quiet));
        save_by_rename(path, tune_text("THIRD"));
        std::optional<ModuleSource> third = poll_for(watch, limit);
        ASSERT_TRUE(third);
        EXPECT_NE(std::string(third->bytes.begin(), third->bytes.end()).find("THIRD"),
                  std::string::npos);
        std::fclose(err);
    }
}

TEST(SourceWatch, PrintsTheLintsHardFindingsOfEachVersionOneALine) {
    const std::string path = test::temp_path("linted.tune");
    std::FILE* err = std::tmpfile();
    SourceWatch watch(path, "", err, true);
    std::string error;
    // An arpeggio on the first row alone leaves the held note on one chord tone.
    for (const char* effect : {"....", "0047"}) {
        std::optional<ModuleSource> version =
            compile_module_source(path, tune_text("LINTED", effect), error);
        ASSERT_TRUE(version) << error;
        watch.lint(*version);
        watch.finish_lint();
    }
    // One line for the one finding of the second version, nothing for the first.
    const std::string said = read_all(err);
    EXPECT_EQ(said.rfind(path + ": error: frozen arpeggio at pattern 0 row 0 channel 0 ", 0), 0u)
        << said;
    EXPECT_EQ(count(said, "\n"), 1u) << said;
    std::fclose(err);
}

} // namespace
} // namespace md::app
