// SPDX-License-Identifier: MIT
// The game's command line: what each option sets, --help and --version, and the one-line
// errors that end the game with status 2 before any window opens.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/options.h"

namespace {

// Puts a program name in front of the words, as main receives them, and parses the result. The
// words are taken by value, so a case table is not changed. The array has no closing null pointer:
// the count alone marks its end.
CommandLineResult Parse(std::vector<const char*> words, GameOptions& options) {
  words.insert(words.begin(), "/usr/games/nakrulen");
  return ParseCommandLine(static_cast<int>(words.size()), words.data(), options);
}

TEST(CommandLine, NoOptionsIsTheOriginalGame) {
  GameOptions options;
  // Without this, a parser that only wrote the fields named on the command line would pass as
  // well.
  options.lowCpu = true;  // whatever was there before is replaced
  EXPECT_EQ(Parse({}, options).outcome, CommandLineOutcome::Run);
  EXPECT_FALSE(options.lowCpu);
  EXPECT_FALSE(options.frameStats);
  EXPECT_EQ(options.scale, 1);
  EXPECT_FALSE(options.integerScale);
  EXPECT_TRUE(options.recordFile.empty());
  EXPECT_TRUE(options.playDemoFile.empty());
  EXPECT_FALSE(options.displayMode) << "without an option the dialog asks";
}

// Covers both spellings of a value, as the next word and after an equals sign. The file name with
// a space checks that a word is kept whole.
TEST(CommandLine, EveryOptionSetsItsField) {
  GameOptions options;
  ASSERT_EQ(Parse({"--low-cpu", "--frame-stats", "--scale", "3", "--integer-scale", "--record",
                   "my game.txt"},
                  options)
                .outcome,
            CommandLineOutcome::Run);
  EXPECT_TRUE(options.lowCpu);
  EXPECT_TRUE(options.frameStats);
  EXPECT_EQ(options.scale, 3);
  EXPECT_TRUE(options.integerScale);
  EXPECT_EQ(options.recordFile, "my game.txt");

  // Parsed into the same object, so the scale has to change from 3 to 2 rather than keep its
  // earlier value.
  ASSERT_EQ(Parse({"--scale=2", "--play-demo=demo.txt"}, options).outcome,
            CommandLineOutcome::Run);
  EXPECT_EQ(options.scale, 2);
  EXPECT_EQ(options.playDemoFile, "demo.txt");
  // Out of range is not an error of the command line: the window takes the largest that fits.
  ASSERT_EQ(Parse({"--scale", "9"}, options).outcome, CommandLineOutcome::Run);
  EXPECT_EQ(options.scale, 9);
}

// Each mode is tried alone and then with a second word. Repeating the same mode is accepted;
// naming both modes is an error, which the table of bad command lines checks.
TEST(CommandLine, WindowAndFullscreenAnswerTheScreenModeDialog) {
  const struct {
    std::vector<const char*> words;
    int32_t mode;  // DisplayMode's values: 1 window, 0 full screen
  } cases[] = {{{"--window"}, 1}, {{"--fullscreen"}, 0}, {{"--window", "--low-cpu"}, 1},
               {{"--fullscreen", "--fullscreen"}, 0}};
  for (const auto& c : cases) {
    // Fresh for each case, so a mode left by the one before cannot satisfy the check.
    GameOptions options;
    ASSERT_EQ(Parse(c.words, options).outcome, CommandLineOutcome::Run) << c.words[0];
    EXPECT_EQ(options.displayMode, c.mode) << c.words[0];
  }
}

TEST(CommandLine, HelpListsEveryOptionOnALineOfItsOwnAndVersionNamesTheGame) {
  GameOptions options;
  // The option in front checks that help still ends the run when it is not the first word.
  const CommandLineResult help = Parse({"--low-cpu", "--help"}, options);
  EXPECT_EQ(help.outcome, CommandLineOutcome::Exit);
  // Searching backwards from position 0 can match only at position 0, so this tests how the text
  // begins.
  EXPECT_EQ(help.output.rfind("Usage: nakrulen ", 0), 0u);
  // The newline and two spaces tie each option to the start of a line, and the space at the end
  // keeps a longer name from matching.
  for (const char* line : {"\n  --low-cpu ", "\n  --frame-stats ", "\n  --scale N ",
                           "\n  --integer-scale ", "\n  --record FILE ", "\n  --play-demo FILE ",
                           "\n  --window ", "\n  --fullscreen ",
                           "\n  --help ", "\n  --version "})
    EXPECT_NE(help.output.find(line), std::string::npos) << line;
  const CommandLineResult version = Parse({"--version"}, options);
  EXPECT_EQ(version.outcome, CommandLineOutcome::Exit);
  EXPECT_EQ(version.output.rfind("nakrulen ", 0), 0u);
}

// One rejected command line. The name becomes part of the test's name, so it must be unique in the
// table and hold only letters and digits.
struct BadCommandLine {
  const char* name;
  std::vector<const char*> words;
  const char* says;  // part of the message
};

class BadCommandLines : public ::testing::TestWithParam<BadCommandLine> {};

// Both flags are checked because a failed parse must write nothing. frameStats starts true and has
// to stay so, which shows the options were not reset. In ScaleMissing, --low-cpu is valid and
// comes before the error, yet lowCpu must still be false: the parser may hand over its fields only
// once the whole line is accepted.
TEST_P(BadCommandLines, GiveOneLineAndLeaveTheOptionsAlone) {
  GameOptions options;
  options.frameStats = true;
  const CommandLineResult result = Parse(GetParam().words, options);
  EXPECT_EQ(result.outcome, CommandLineOutcome::Error);
  EXPECT_EQ(result.output.find('\n'), std::string::npos);
  EXPECT_EQ(result.output.rfind("nakrulen: ", 0), 0u) << result.output;
  EXPECT_NE(result.output.find(GetParam().says), std::string::npos) << result.output;
  EXPECT_TRUE(options.frameStats);
  EXPECT_FALSE(options.lowCpu);
}

// The two modes are given in both orders, once with another option between them, and the message
// must name them in the same order each time. The function at the end names each test after its
// case instead of a number, so a failure shows which line was wrong.
INSTANTIATE_TEST_SUITE_P(
    Table, BadCommandLines,
    ::testing::Values(
        BadCommandLine{"UnknownOption", {"--fast"}, "unknown option '--fast'"},
        BadCommandLine{"SingleDash", {"-x"}, "unknown option '-x'"},
        BadCommandLine{"ALoneWord", {"demo.txt"}, "unexpected argument 'demo.txt'"},
        BadCommandLine{"ScaleNotANumber", {"--scale", "two"}, "whole number, not 'two'"},
        BadCommandLine{"ScaleWithTrailingJunk", {"--scale=2x"}, "whole number, not '2x'"},
        BadCommandLine{"ScaleMissing", {"--low-cpu", "--scale"}, "--scale needs N"},
        BadCommandLine{"EmptyFileName", {"--record="}, "needs a file name"},
        BadCommandLine{"ValueForAFlag", {"--low-cpu=yes"}, "--low-cpu takes no value"},
        BadCommandLine{"RecordAndPlay", {"--record", "a", "--play-demo", "b"},
                       "cannot be used together"},
        BadCommandLine{"WindowAndFullscreen", {"--window", "--fullscreen"},
                       "--window and --fullscreen cannot be used together"},
        BadCommandLine{"FullscreenAndWindow", {"--fullscreen", "--low-cpu", "--window"},
                       "--window and --fullscreen cannot be used together"},
        BadCommandLine{"WindowWithAValue", {"--window=1"}, "--window takes no value"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
