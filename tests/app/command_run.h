// Runs one of the program's commands the way main does, from its command-line words, with a
// temporary file as its error stream; for the command tests. It checks the words parse and
// nothing else.
#pragma once

#include "app/options.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace md::app {

struct CommandRun {
    int status;
    std::string err; // what the command wrote to its error stream
};

// `command` is one of the run_*_command functions: int (const Options&, std::FILE* err).
template <typename Command>
CommandRun run_command(Command command, const std::vector<std::string>& args) {
    const ParsedCommandLine p = parse_command_line(args);
    EXPECT_EQ(p.error, "");
    std::FILE* err = std::tmpfile();
    const int status = command(p.options, err);
    std::rewind(err);
    std::string text;
    for (int c; (c = std::fgetc(err)) != EOF;) text.push_back(static_cast<char>(c));
    std::fclose(err);
    return {status, text};
}

} // namespace md::app
