// SPDX-License-Identifier: MIT
// The command-line parser that the game and its tools share: every kind of option, in both
// spellings, the help and version texts, and the one-line errors, each quoting its input
// printably.
#include <gtest/gtest.h>

#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "app/cli/command_line.h"

namespace {

// Feeds argument lists to cli::Parse and compares the outcome, the stored values and the exact
// output with what is expected. Parsed owns the fields and builds the option table whose entries
// write into them. Nothing resets those fields between calls, so the tests that check stored
// values take a fresh Parsed for each list. Mistakes run as a table of cases through one
// parameterized test, while help, version and cli::Printable have tests of their own. The expected
// strings repeat the name, usage and option texts declared here, so both have to change together.
constexpr cli::Program kProgram{
    .name = "probe",
    .usage = "[--count N] FORM\n--list",
    .description = "A program of every kind of option.\n",
};

// What the table stores, and the table over it.
struct Parsed {
  bool flag = false;
  // Starts at a value other than zero, so that the empty command line can show that an option not
  // given leaves its field alone.
  int32_t wide = 7;
  // Stays empty until the --count callback runs, which tells an option not given from one given a
  // number.
  std::optional<int64_t> count;
  std::string file;
  std::optional<std::string> dir;
  std::vector<std::string> pairs;  // "A:B", both sides non-empty; may repeat

  // The words come without the program's name. They are taken by value, so putting argv0 in front
  // leaves the caller's list, such as a BadCase's, unchanged.
  cli::Result Parse(std::vector<const char*> words, const char* argv0 = "/opt/bin/probe") {
    words.insert(words.begin(), argv0);
    // Built anew for each call, because its entries write to this object's members. Their order is
    // also the order of the lines in the help; --help and --version are not in it, yet the parser
    // answers both.
    const cli::Option table[] = {
        cli::Flag("--flag", "a flag", flag),
        cli::Number("--wide", "N", "any int32", wide),
        cli::Number("--count", "N", "1 to 12", 1, 12, [this](int64_t n) { count = n; }),
        cli::Text("--file", "FILE", "a file", "a file name", file),
        cli::Text("--dir", "DIR", "a folder", "a directory", dir),
        cli::Form("--pair", "A:B", "a pair", "A:B with both sides",
                  [this](std::string_view text) {
                    const size_t colon = text.find(':');
                    // In "1:x" the colon is at 1 of 3 characters and passes; in "1:" it is at 1
                    // and 1 + 1 equals the size, so the right side is empty. The npos test is
                    // needed on its own: npos + 1 wraps to 0, which the size of a non-empty word
                    // never equals. Only the first colon is looked at, so "1:x:y" would pass.
                    if (colon == 0 || colon == std::string_view::npos || colon + 1 == text.size())
                      return false;
                    pairs.emplace_back(text);
                    return true;
                  }),
    };
    // Unlike the argv of main, this array has no null pointer after its last word, so the count
    // alone marks its end.
    return cli::Parse(kProgram, table, static_cast<int>(words.size()), words.data());
  }
};

TEST(CommandLineParser, StoresEveryKindInBothSpellings) {
  Parsed p;
  // The first --flag sets the flag, the second is used up as the value of --file. The numbers sit
  // on the edge of what is accepted: the lowest int32 and the top of 1 to 12.
  ASSERT_EQ(p.Parse({"--flag", "--wide", "-2147483648", "--count=12", "--file", "--flag",
                     "--dir=a=b", "--pair", "1:x", "--pair=2:y"})
                .outcome,
            cli::Outcome::Run);
  EXPECT_TRUE(p.flag);
  EXPECT_EQ(p.wide, INT32_MIN);
  EXPECT_EQ(p.count, 12);
  EXPECT_EQ(p.file, "--flag");  // a separate value is taken as it is
  EXPECT_EQ(p.dir, "a=b");      // only the first = splits
  EXPECT_EQ(p.pairs, (std::vector<std::string>{"1:x", "2:y"}));

  Parsed later;
  // Leading zeros do not switch to octal, where 0042 would be 34.
  ASSERT_EQ(later.Parse({"--wide", "3", "--wide=0042", "--count", "1"}).outcome,
            cli::Outcome::Run);
  EXPECT_EQ(later.wide, 42);  // the last one counts
  EXPECT_EQ(later.count, 1);
  EXPECT_FALSE(later.flag);
  EXPECT_FALSE(later.dir);

  Parsed none;
  EXPECT_EQ(none.Parse({}).outcome, cli::Outcome::Run);
  EXPECT_EQ(none.wide, 7);
}

struct BadCase {
  // Becomes the end of the test's name, so it must be unique in the table and hold only letters,
  // digits or underscores.
  const char* name;
  std::vector<const char*> words;
  // Goes between "probe: " and the pointer to --help, which the test adds.
  const char* message;  // the whole line
};

class BadCommandLine : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadCommandLine, IsOneLineThatNamesTheMistake) {
  Parsed p;
  const cli::Result result = p.Parse(GetParam().words);
  EXPECT_EQ(result.outcome, cli::Outcome::Error);
  EXPECT_EQ(result.output, std::string("probe: ") + GetParam().message +
                               " (see 'probe --help')");
}

// In LongEscapes the two dashes and fourteen escapes take 2 + 14 * 4 = 58 characters; a fifteenth
// would reach 62, so the cut comes before it and no escape is split.
INSTANTIATE_TEST_SUITE_P(
    Table, BadCommandLine,
    ::testing::Values(
        BadCase{"Unknown", {"--flagg"}, "unknown option '--flagg'"},
        BadCase{"UnknownWithValue", {"--nope=3"}, "unknown option '--nope'"},
        BadCase{"ShortOption", {"-f"}, "unknown option '-f'"},
        BadCase{"DoubleDashAlone", {"--"}, "unknown option '--'"},
        BadCase{"EscapesInAWord", {"\x1B[2J\x1B]0;x\x07"}, "unexpected argument '\\x1B[2J\\x1B]0;x\\x07'"},
        // A long word is cut after 60 characters, a \xNN counting as its four.
        BadCase{"LongWord",
                {"--count=1234567890123456789012345678901234567890123456789012345678901234567890"},
                "--count needs a whole number from 1 to 12, not "
                "'123456789012345678901234567890123456789012345678901234567890...'"},
        BadCase{"LongEscapes",
                {"--\x01\x02\x03\x04\x05\x06\x07\x08\x0B\x0C\x0E\x0F\x10\x11\x12\x13"},
                "unknown option '--\\x01\\x02\\x03\\x04\\x05\\x06\\x07\\x08"
                "\\x0B\\x0C\\x0E\\x0F\\x10\\x11...'"},
        BadCase{"Word", {"--flag", "stray"}, "unexpected argument 'stray'"},
        BadCase{"EmptyWord", {""}, "unexpected argument ''"},
        BadCase{"MissingValue", {"--flag", "--count"}, "--count needs N"},
        BadCase{"FlagWithValue", {"--flag=1"}, "--flag takes no value"},
        BadCase{"NotANumber", {"--wide", "ten"}, "--wide needs a whole number, not 'ten'"},
        BadCase{"TrailingJunk", {"--wide=3x"}, "--wide needs a whole number, not '3x'"},
        BadCase{"PlusSign", {"--wide", "+3"}, "--wide needs a whole number, not '+3'"},
        BadCase{"EmptyNumber", {"--wide="}, "--wide needs a whole number, not ''"},
        BadCase{"BeyondInt32", {"--wide", "2147483648"},
                "--wide needs a whole number, not '2147483648'"},
        BadCase{"BelowTheRange", {"--count", "0"},
                "--count needs a whole number from 1 to 12, not '0'"},
        BadCase{"AboveTheRange", {"--count=13"},
                "--count needs a whole number from 1 to 12, not '13'"},
        BadCase{"BeyondInt64", {"--count", "99999999999999999999"},
                "--count needs a whole number from 1 to 12, not '99999999999999999999'"},
        BadCase{"EmptyText", {"--file="}, "--file needs a file name"},
        BadCase{"EmptyFolder", {"--dir", ""}, "--dir needs a directory"},
        BadCase{"BadForm", {"--pair", "1:"}, "--pair needs A:B with both sides, not '1:'"},
        BadCase{"ControlCharacters", {"--wide", "1\x1b[2J\n"},
                "--wide needs a whole number, not '1\\x1B[2J\\x0A'"},
        BadCase{"JapaneseStays", {"\xE3\x83\x87\xE3\x83\xA2"},
                "unexpected argument '\xE3\x83\x87\xE3\x83\xA2'"},
        BadCase{"TheFirstMistakeCounts", {"--bad", "--count", "0"}, "unknown option '--bad'"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CommandLineParser, HelpAndVersionEndAtOnceWhereverTheyStand) {
  Parsed p;
  // The unknown --bogus after --help is not reported, since parsing has already ended there.
  const cli::Result help = p.Parse({"--flag", "--help", "--bogus"});
  ASSERT_EQ(help.outcome, cli::Outcome::Exit);
  EXPECT_EQ(help.output,
            "Usage: probe [--count N] FORM\n"
            "   or: probe --list\n"
            "A program of every kind of option.\n"
            "\n"
            "  --flag              a flag\n"
            "  --wide N            any int32\n"
            "  --count N           1 to 12\n"
            "  --file FILE         a file\n"
            "  --dir DIR           a folder\n"
            "  --pair A:B          a pair\n"
            "  --help              show this help and exit\n"
            "  --version           show the version and exit\n");
  EXPECT_EQ(p.Parse({"-h"}).output, help.output);
  // The help and the messages go by the name the program was started as; the version by
  // its own.
  EXPECT_EQ(p.Parse({"-h"}, "./renamed").output.rfind("Usage: renamed [--count N]", 0), 0u);
  // An empty argv0 offers no name to show, so the one in kProgram stands in.
  EXPECT_EQ(p.Parse({"-x"}, "").output, "probe: unknown option '-x' (see 'probe --help')");
  // The name is escaped as well, or the newline in it would break the message into two lines.
  EXPECT_EQ(p.Parse({"-x"}, "/tmp/a\nb").output,
            "a\\x0Ab: unknown option '-x' (see 'a\\x0Ab --help')");
  const cli::Result version = p.Parse({"--count", "0", "--version"});
  EXPECT_EQ(version.outcome, cli::Outcome::Error) << "a mistake before it comes first";
  const cli::Result named = p.Parse({"--version"}, "./renamed");
  EXPECT_EQ(named.outcome, cli::Outcome::Exit);
  // Matches the number by its shape only, so a new version does not break the test.
  EXPECT_TRUE(std::regex_match(named.output, std::regex("probe [0-9]+(\\.[0-9]+)*\n")))
      << named.output;
}

TEST(CommandLineParser, PrintableKeepsTextAndEscapesTheRest) {
  struct Case {
    const char* text;
    const char* shown;
  };
  // Malformed UTF-8 is escaped byte by byte. The literal before "abc" is split because a hex
  // escape would otherwise take in those letters as further digits.
  const Case cases[] = {
      {"plain text ~!", "plain text ~!"},
      {"tab\there", "tab\\x09here"},
      {"\x7f", "\\x7F"},
      {"caf\xC3\xA9 \xE3\x82\xB2\xE3\x83\xBC\xE3\x83\xA0 \xF0\x9F\x90\x9F",
       "caf\xC3\xA9 \xE3\x82\xB2\xE3\x83\xBC\xE3\x83\xA0 \xF0\x9F\x90\x9F"},
      {"\xC2\x9B", "\\xC2\\x9B"},              // a control character of UTF-8
      {"\xE2\x80\xAE" "abc", "\\xE2\\x80\\xAEabc"},  // turns the text around it
      {"\xC0\xAF", "\\xC0\\xAF"},              // an overlong slash
      {"\xED\xA0\x80", "\\xED\\xA0\\x80"},     // a surrogate
      {"\xE3\x82", "\\xE3\\x82"},              // cut short
      {"\xF4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},  // beyond U+10FFFF
  };
  for (const Case& c : cases) EXPECT_EQ(cli::Printable(c.text), c.shown) << c.shown;
}

}  // namespace
