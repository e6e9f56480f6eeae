// The command line: each option's good and bad values, unknown options, and the form of errors.
#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace game {
namespace {

using Options = CommandLine::Options;

// Runs the command-line parser on small argument lists and checks either the resulting options or
// the text of the error. Each table-driven test walks its rows, builds an argument vector here and
// traces the row through Joined, so a failure names its input. The program name goes in front as
// argument zero, so an empty list gives a count of 1 and parses to the defaults. No null pointer
// follows the last entry, unlike in main's argv, so the parser must stop by the count. The entries
// are borrowed pointers, which string literals keep valid.
CommandLine::Parsed ParseArgs(const std::vector<const char*>& args) {
    std::vector<const char*> argv{"critter-link"};
    argv.insert(argv.end(), args.begin(), args.end());
    return CommandLine::Parse(static_cast<int>(argv.size()), argv.data());
}

// Puts every argument in single quotes, so that empty ones and ones with spaces stay visible:
// "--frames" and " 12" become '--frames' ' 12'.
std::string Joined(const std::vector<const char*>& args) {
    std::string s;
    for (const char* a : args) s += std::string(s.empty() ? "" : " ") + "'" + a + "'";
    return s;
}

// The expected value is a whole Options. Fields a row does not name keep their defaults, so an
// option that also changes some other field fails its row.
struct GoodCase {
    std::vector<const char*> args;
    Options expected;
};

TEST(CommandLine, ReadsEveryOptionIntoItsField) {
    // Both spellings, "--frames 120" and "--frames=600", must reach the same field. 64X8192 takes
    // the smallest and the largest side at once, with a capital X, and the seed row ends at 2^64 -
    // 1. Language values are stored in their resolved form: pt becomes pt_BR and zh-Hans becomes
    // zh_CN.
    const GoodCase cases[] = {
        {{}, Options{}},
        {{"--help"}, Options{.help = true}},
        {{"--version"}, Options{.version = true}},
        {{"--headless"}, Options{.headless = true}},
        {{"--fullscreen"}, Options{.fullscreen = true}},
        {{"--frames", "1"}, Options{.frames = 1}},
        {{"--frames", "120"}, Options{.frames = 120}},
        {{"--frames=600"}, Options{.frames = 600}},
        {{"--size", "720x1280"}, Options{.width = 720, .height = 1280, .sizeGiven = true}},
        {{"--size=64X8192"}, Options{.width = 64, .height = 8192, .sizeGiven = true}},
        {{"--seed", "0"}, Options{.seed = 0}},
        {{"--seed", "18446744073709551615"}, Options{.seed = UINT64_MAX}},
        {{"--prefs", "/tmp/p/prefs"}, Options{.prefsPath = "/tmp/p/prefs"}},
        {{"--screenshot=shot.png"}, Options{.screenshotPath = "shot.png"}},
        {{"--trace", "/tmp/t/trace"}, Options{.tracePath = "/tmp/t/trace"}},
        {{"--lang", "de"}, Options{.language = "de"}},
        {{"--lang=pt"}, Options{.language = "pt_BR"}},
        {{"--lang", "zh-Hans"}, Options{.language = "zh_CN"}},
        {{"--lang", "en"}, Options{.language = "en"}},
        // Joined with "=", a value may begin with dashes.
        {{"--prefs=--autoplay"}, Options{.prefsPath = "--autoplay"}},
        {{"--screenshot", "-shot.png"}, Options{.screenshotPath = "-shot.png"}},
        {{"--autoplay", "--start-level", "3", "--levels=14"},
         Options{.autoplay = true, .levels = 14, .startLevel = 3}},
        {{"--headless", "--frames", "30", "--seed", "7", "--size", "600x1000"},
         Options{.headless = true,
                 .frames = 30,
                 .width = 600,
                 .height = 1000,
                 .sizeGiven = true,
                 .seed = 7}},
    };
    for (const GoodCase& c : cases) {
        SCOPED_TRACE(Joined(c.args));
        const CommandLine::Parsed parsed = ParseArgs(c.args);
        // A failed row does not end the loop, so the remaining rows still run.
        EXPECT_TRUE(parsed.ok()) << parsed.error;
        EXPECT_TRUE(parsed.options == c.expected);
    }
}

TEST(CommandLine, DefaultsToAPortraitWindowOf540By960) {
    const Options o = ParseArgs({}).options;
    EXPECT_EQ(o.width, 540);
    EXPECT_EQ(o.height, 960);
    // Frames and seed stay without a value unless given, which keeps "--seed 0" distinct from no
    // seed at all.
    EXPECT_FALSE(o.frames.has_value());
    EXPECT_FALSE(o.seed.has_value());
}

TEST(CommandLine, LetsALaterRepeatOfAnOptionWin) {
    // The two spellings are mixed on purpose: the joined 9 must replace the separate 5.
    const Options o =
        ParseArgs({"--frames", "5", "--frames=9", "--prefs", "a", "--prefs", "b"}).options;
    EXPECT_EQ(o.frames, 9);
    EXPECT_EQ(o.prefsPath, "b");
}

// An input that must be refused, with pieces of text its error must contain, in whatever order.
struct BadCase {
    std::vector<const char*> args;
    std::vector<const char*> mentions;  // the error names these
};

TEST(CommandLine, RefusesBadValuesNamingTheOptionAndTheValue) {
    // Several rows sit one step outside a limit: 63 and 8193 around the sides 64 to 8192, and 2^64
    // for the seed. Numbers are plain decimal digits, so a sign, a space, a trailing letter or 0x
    // is refused. "--frames=" counts as an empty value, quoted as '', and not as a missing one.
    const BadCase cases[] = {
        {{"--frames", "0"}, {"--frames", "'0'"}},
        {{"--levels", "0"}, {"--levels", "'0'"}},
        {{"--start-level", "x"}, {"--start-level", "'x'"}},
        {{"--frames", "-3"}, {"--frames", "'-3'"}},
        {{"--frames", "+3"}, {"--frames", "'+3'"}},
        {{"--frames", "12x"}, {"--frames", "'12x'"}},
        {{"--frames", " 12"}, {"--frames"}},
        {{"--frames", "1000000001"}, {"--frames"}},
        {{"--frames", "99999999999999999999"}, {"--frames"}},
        {{"--frames="}, {"--frames", "''"}},
        {{"--size", "540"}, {"--size", "'540'"}},
        {{"--size", "540x"}, {"--size"}},
        {{"--size", "x960"}, {"--size"}},
        {{"--size", "63x960"}, {"--size", "'63x960'"}},
        {{"--size", "540x8193"}, {"--size", "from 64 to 8192"}},
        {{"--size", "540x960x3"}, {"--size"}},
        {{"--size", "540 x 960"}, {"--size"}},
        {{"--seed", "-1"}, {"--seed", "'-1'"}},
        {{"--seed", "18446744073709551616"}, {"--seed"}},
        {{"--seed", "0x10"}, {"--seed"}},
        {{"--prefs="}, {"--prefs"}},
        {{"--screenshot", ""}, {"--screenshot"}},
        {{"--lang", "xx"}, {"--lang", "'xx'", "en, de,", "zh_CN"}},
        {{"--lang", "zh_TW"}, {"--lang", "'zh_TW'"}},
        {{"--lang", "../de"}, {"--lang"}},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(Joined(c.args));
        const CommandLine::Parsed parsed = ParseArgs(c.args);
        // Stops the whole test at the first row that is wrongly accepted, since its error text
        // would have nothing to check.
        ASSERT_FALSE(parsed.ok());
        for (const char* word : c.mentions) {
            EXPECT_NE(parsed.error.find(word), std::string::npos) << parsed.error;
        }
    }
}

TEST(CommandLine, RefusesMissingValuesAndValuesGivenToFlags) {
    // Two leading dashes decide: "--frames --5" lacks a value, while "--frames -3" in the table
    // above has one and is refused for it. The error quotes the argument that was not taken and,
    // for --prefs, shows the joined spelling that would pass it.
    const BadCase cases[] = {
        {{"--frames"}, {"--frames", "needs a value", "N"}},
        {{"--headless", "--seed"}, {"--seed", "needs a value", "S"}},
        {{"--screenshot"}, {"--screenshot", "needs a value"}},
        {{"--headless=yes"}, {"--headless", "takes no value"}},
        {{"--help=1"}, {"--help", "takes no value"}},
        // A value left out before the next option is not taken for that option's name.
        {{"--prefs", "--autoplay"},
         {"--prefs", "needs a value", "'--autoplay'", "--prefs=--autoplay"}},
        {{"--screenshot", "--headless", "--frames", "5"}, {"--screenshot", "'--headless'"}},
        {{"--trace", "--"}, {"--trace", "needs a value", "'--'"}},
        {{"--frames", "--5"}, {"--frames", "needs a value", "'--5'"}},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(Joined(c.args));
        const CommandLine::Parsed parsed = ParseArgs(c.args);
        ASSERT_FALSE(parsed.ok());
        for (const char* word : c.mentions) {
            EXPECT_NE(parsed.error.find(word), std::string::npos) << parsed.error;
        }
    }
}

TEST(CommandLine, RefusesUnknownOptionsAndStrayArguments) {
    // Names must match exactly, in case and in full, so --frame is no short form of --frames. The
    // error for "--bogus=3" quotes the name without its value. In the last row 5 belongs to
    // --frames, which leaves 60 as the stray one.
    const BadCase cases[] = {
        {{"--bogus"}, {"unknown option", "'--bogus'"}},
        {{"--bogus=3"}, {"unknown option", "'--bogus'"}},
        {{"--Headless"}, {"unknown option", "'--Headless'"}},
        {{"--frame", "5"}, {"unknown option", "'--frame'"}},
        {{"-h"}, {"unexpected argument", "'-h'"}},
        {{"--"}, {"unexpected argument"}},
        {{"level1"}, {"unexpected argument", "'level1'"}},
        {{"--frames", "5", "60"}, {"unexpected argument", "'60'"}},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(Joined(c.args));
        const CommandLine::Parsed parsed = ParseArgs(c.args);
        ASSERT_FALSE(parsed.ok());
        for (const char* word : c.mentions) {
            EXPECT_NE(parsed.error.find(word), std::string::npos) << parsed.error;
        }
    }
}

TEST(CommandLine, ReportsTheFirstProblemWhenThereAreSeveral) {
    // 1x1 is below the smallest size and would be an error by itself, but --bogus comes before it.
    const CommandLine::Parsed parsed = ParseArgs({"--frames", "5", "--bogus", "--size", "1x1"});
    ASSERT_FALSE(parsed.ok());
    EXPECT_NE(parsed.error.find("--bogus"), std::string::npos) << parsed.error;
    EXPECT_EQ(parsed.error.find("--size"), std::string::npos) << parsed.error;
}

TEST(CommandLine, HelpListsEveryOptionItAccepts) {
    const std::string usage = CommandLine::Usage();
    // The placeholder after a name is part of the searched text, so rewording "--frames N" in the
    // usage text fails here.
    for (const char* option :
         {"--help", "--version", "--headless", "--frames N", "--size WxH", "--fullscreen",
          "--seed S", "--prefs PATH", "--screenshot PATH", "--trace PATH"}) {
        EXPECT_NE(usage.find(option), std::string::npos) << option;
    }
}

}  // namespace
}  // namespace game
