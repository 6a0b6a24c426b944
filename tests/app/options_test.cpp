/*
 * Feeds argument lists to the command-line parser and inspects what comes back; no command is run.
 * An empty error string means the line was accepted, and only then are the stored options
 * compared. For refused lines the tests search the error for the part that names the fault, so the
 * wording around it may change. Two tests walk known_options(), which brings a new option under
 * the usage and command checks without an edit here, while a new command needs its own row in the
 * table of commands.
 */
#include "app/options.h"

#include "support/temp_path.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

namespace md::app {
namespace {

ParsedCommandLine parse(std::vector<std::string> args) {
    return parse_command_line(args);
}

TEST(CommandLine, HeadlessOptionsAreStored) {
    const auto p =
        parse({"--headless", "--input", "0:tap:esc", "--hundredths", "12,99,0", "--png", "out",
               "--png-range", "3-7", "--trace", "t.txt", "--no-chip", "--frames", "50"});
    ASSERT_EQ(p.error, "");
    const Options& o = p.options;
    EXPECT_EQ(o.command, Command::Headless);
    EXPECT_EQ(o.input_script, "0:tap:esc");
    // The list keeps its order, and both ends of the range 0..99 are legal values.
    EXPECT_EQ(o.hundredths, (std::vector<std::uint8_t>{12, 99, 0}));
    EXPECT_EQ(o.png_dir, "out");
    EXPECT_EQ(o.png_first, 3u);
    EXPECT_EQ(o.png_last, 7u);
    EXPECT_EQ(o.trace_file, "t.txt");
    EXPECT_TRUE(o.no_chip);
    EXPECT_EQ(o.frame_limit, 50u);
}

TEST(CommandLine, DefaultsAreTheWindowAndAnHourOfFrames) {
    const auto p = parse({});
    EXPECT_EQ(p.error, "");
    EXPECT_EQ(p.options.command, Command::Window);
    // At 70 frames a second, an hour is 70 * 3600 = 252000 frames.
    EXPECT_EQ(p.options.frame_limit, 70u * 3600u);
    // A request for help wins even after --headless has chosen another command.
    EXPECT_EQ(parse({"--headless", "--help"}).options.command, Command::Help);
}

TEST(CommandLine, InputScriptFromAFile) {
    const std::string path = test::temp_path("keys.txt");
    // The temporary stream closes at the end of this statement, so the parser finds the whole text
    // on disk.
    std::ofstream(path) << "0:press:esc\n10:release:esc\n";
    // A leading @ turns the value into a file name. The option then holds the file's text, line
    // breaks included, just as if it had been typed on the command line.
    const auto p = parse({"--headless", "--input", "@" + path});
    ASSERT_EQ(p.error, "");
    EXPECT_EQ(p.options.input_script, "0:press:esc\n10:release:esc\n");
    EXPECT_NE(parse({"--headless", "--input", "@/nonexistent/keys"}).error.find("cannot read"),
              std::string::npos);
}

TEST(CommandLine, BadCommandLinesAreRefusedNamingTheFault) {
    struct Case {
        std::vector<std::string> args;
        const char* message_part;
    };
    // The rows sit at the edges of what is accepted: a missing value, zero, trailing letters after
    // a number, one above the top of a range, an empty list item, a reversed range and a range
    // that starts at 0. The last row shows that an input script is checked during parsing, before
    // any run starts.
    const Case cases[] = {
        {{"--headless", "--bogus"}, "unknown option --bogus"},
        {{"--headless", "stray"}, "unexpected argument 'stray'"},
        {{"--headless", "--frames"}, "--frames needs a value"},
        {{"--headless", "--frames", "0"}, "--frames: '0'"},
        {{"--headless", "--frames", "12x"}, "--frames: '12x'"},
        {{"--headless", "--hundredths", "5,100"}, "'100' is not a value 0..99"},
        {{"--headless", "--hundredths", "5,,6"}, "'' is not a value 0..99"},
        {{"--headless", "--png-range", "7-3"}, "--png-range: '7-3'"},
        {{"--headless", "--png-range", "0-3"}, "--png-range: '0-3'"},
        {{"--headless", "--input", "1:tap:f13"}, "unknown key 'f13'"},
    };
    for (const Case& c : cases) {
        const auto p = parse(c.args);
        EXPECT_NE(p.error.find(c.message_part), std::string::npos)
            << c.args.back() << " -> " << p.error;
    }
}

TEST(CommandLine, UsageListsEveryOptionWithItsValue) {
    const std::string u = usage_text();
    for (const OptionInfo& o : known_options()) {
        // A null value marks an option that takes none. The space added in the search below keeps
        // an option from being found inside a longer one that begins with the same text.
        const std::string line =
            std::string("  ") + o.name + (o.value ? std::string(" ") + o.value : "");
        EXPECT_NE(u.find(line + " "), std::string::npos) << line;
    }
    EXPECT_NE(u.find("--help"), std::string::npos);
}

// Every option is taken by the commands its row names and refused by the others, each command
// reached the way a user types it.
TEST(CommandLine, EachOptionGoesWithItsCommandsOnly) {
    // Each prefix is complete in itself: commands that need a module, directory or trace get one,
    // so that a missing argument is not what the parser complains about. The window command has no
    // word of its own, hence the empty prefix.
    const std::pair<Command, std::vector<std::string>> commands[] = {
        {Command::Window, {}},
        {Command::Headless, {"--headless"}},
        {Command::Tune, {"tune", "1"}},
        {Command::Info, {"info", "1"}},
        {Command::Lint, {"lint", "1"}},
        {Command::Album, {"album", "dir"}},
        {Command::Replay, {"replay", "t"}},
    };
    for (const OptionInfo& o : known_options()) {
        for (const auto& [command, prefix] : commands) {
            // With nothing before it, --headless itself selects the headless command, so the
            // window case cannot be typed.
            if (command == Command::Window && std::string(o.name) == "--headless") continue;
            std::vector<std::string> args = prefix;
            args.push_back(o.name); // a value option's value left out
            const std::string error = parse(args).error;
            // The commands field is a bit mask indexed by the enumerator's number: a command
            // numbered 2 is tested with 1 << 2 = 4.
            const bool goes = (o.commands & (1u << static_cast<unsigned>(command))) != 0;
            const std::string refused = std::string(o.name) + " does not go with this command";
            // The value is missing here as well, so the exact match also proves that the wrong
            // command is reported ahead of the missing value.
            if (!goes) {
                EXPECT_EQ(error, refused) << o.name << " after " << static_cast<int>(command);
                continue;
            }
            // A flag that fits may still fail for another reason, as --watch does after a plain
            // tune number, so only the refusal text is ruled out. An option with a value has to
            // reach the complaint about its missing value.
            EXPECT_NE(error, refused) << o.name << " after " << static_cast<int>(command);
            if (o.value) {
                EXPECT_EQ(error.rfind(std::string(o.name) + " needs a value", 0), 0u) << error;
            }
        }
    }
}

} // namespace
} // namespace md::app

namespace md::app {
namespace {

TEST(CommandLine, TuneAndInfoTakeAModuleAndTheirOptions) {
    const auto t = parse_command_line(
        {"tune", "7", "--rate", "1,2", "--seconds", "2.5", "--headless", "--no-chip"});
    ASSERT_EQ(t.error, "");
    EXPECT_EQ(t.options.command, Command::Tune);
    EXPECT_EQ(t.options.module, "7");
    // ASSERT stops the test before an empty rate is dereferenced.
    ASSERT_TRUE(t.options.rate);
    EXPECT_EQ(t.options.rate->second, 2);
    EXPECT_DOUBLE_EQ(*t.options.seconds, 2.5);
    // After the word tune, --headless is a plain flag and the command stays Tune. Without a
    // command word it selects Headless, even when another option comes first, as the last check
    // shows.
    EXPECT_TRUE(t.options.headless);

    const auto i = parse_command_line({"info", "song.mod"});
    ASSERT_EQ(i.error, "");
    EXPECT_EQ(i.options.command, Command::Info);
    EXPECT_EQ(i.options.module, "song.mod");

    EXPECT_EQ(parse_command_line({"--trace", "t", "--headless"}).options.command,
              Command::Headless);
}

TEST(CommandLine, TuneAndInfoRefuseWhatDoesNotFit) {
    struct Case {
        std::vector<std::string> args;
        const char* message_part;
    };
    // An option straight after info is not taken as the module name. Values such as -3 and -1 are
    // read as values and then refused, not mistaken for options. Channel 9 is the first number
    // past the nine channels 0..8.
    const Case cases[] = {
        {{"tune"}, "tune needs a tune number"},
        {{"info", "--rate", "2,2"}, "info needs a tune number"},
        {{"tune", "1", "--rate", "0,2"}, "--rate: '0,2'"},
        {{"tune", "1", "--rate", "2"}, "--rate: '2'"},
        {{"tune", "1", "--seconds", "-3"}, "--seconds: '-3'"},
        {{"tune", "1", "--frames", "5", "--seconds", "1"}, "exclude each other"},
        {{"info", "1", "--headless"}, "--headless does not go with this command"},
        {{"info", "1", "--png", "d"}, "--png does not go with this command"},
        {{"--headless", "--rate", "1,1"}, "--rate does not go with this command"},
        {{"tune", "1", "--watch"}, "--watch needs a notation source"},
        {{"tune", "song.mod", "--watch"}, "--watch needs a notation source"},
        {{"tune", "1", "--from", "4:"}, "--from: '4:' is not ORDER or ORDER:ROW"},
        {{"tune", "1", "--from", "-1"}, "--from: '-1'"},
        {{"tune", "1", "--solo", "0,9"}, "--solo: '9' is not a channel 0..8"},
        {{"tune", "1", "--mute", "x"}, "--mute: 'x' is not a channel 0..8"},
        {{"info", "1", "--solo", "1"}, "--solo does not go with this command"},
    };
    for (const Case& c : cases) {
        const auto p = parse_command_line(c.args);
        EXPECT_NE(p.error.find(c.message_part), std::string::npos) << p.error;
    }
}

// Bit n of the mask stands for channel n, so 0x1FF is all nine. Solo 0,5 gives 0x001 + 0x020 =
// 0x021, and mute 6,7,8 takes 0x1C0 from 0x1FF to leave 0x03F. With both options, mute is taken
// out of the solo set: 0x061 less 0x040 is 0x021. A start without a colon means row 0.
TEST(CommandLine, TuneTakesAStartAndTheChannelsHeard) {
    const struct {
        std::vector<std::string> args;
        std::uint32_t heard;
        std::uint32_t order, row;
    } cases[] = {
        {{"tune", "a.tune", "--watch", "--from", "4"}, 0x1FF, 4, 0},
        {{"tune", "1", "--from", "2:33", "--solo", "0,5"}, 0x021, 2, 33},
        {{"tune", "1", "--from", "0", "--mute", "6,7,8"}, 0x03F, 0, 0},
        {{"tune", "1", "--from", "0", "--solo", "0,5,6", "--mute", "6"}, 0x021, 0, 0},
    };
    for (const auto& c : cases) {
        const ParsedCommandLine p = parse_command_line(c.args);
        ASSERT_EQ(p.error, "");
        EXPECT_EQ(p.options.heard_channels, c.heard);
        ASSERT_TRUE(p.options.from);
        EXPECT_EQ(p.options.from->order, c.order);
        EXPECT_EQ(p.options.from->row, c.row);
    }
}

} // namespace
} // namespace md::app
