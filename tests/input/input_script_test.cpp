// SPDX-License-Identifier: MIT
// Input scripts: the seed line, recordings cut off while written, the lines a recording
// writes and reads back, reading files; and the poll's key state hook that demos use.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "input/input.h"
#include "input/input_script.h"
#include "tests/input/input_fixture.h"
#include "tests/support/scratch_dir.h"

namespace {

using inputscript::InputScript;
using inputscript::KeyState;

std::vector<int64_t> Steps(const InputScript& script) {
  std::vector<int64_t> steps;
  for (const inputscript::KeyChange& change : script.changes) steps.push_back(change.step);
  return steps;
}

TEST(InputScript, TheFirstLineMayGiveTheSeed) {
  struct Case {
    const char* text;
    std::optional<uint32_t> seed;
    bool parses = true;
  };
  const Case cases[] = {
      {"# seed: 42\n1 Z\n", 42u},
      {"#seed:7\n", 7u},
      {"  #   seed:   4294967295  \r\n", 4294967295u},
      {"# seed: 0\n", 0u},
      {"# seed: 1 # from my laptop\n", 1u},  // a comment after it, as on any line
      {"# seed: 8#\n", 8u},
      {"\xEF\xBB\xBF# seed: 9\n1 Z\n", 9u},  // an editor's byte-order mark before it
      {"# a comment\n1 Z\n", std::nullopt},
      {"1 Z\n# seed: 5\n", std::nullopt},  // only the first line says it
      {"# seeds: 5\n", std::nullopt},
      {"", std::nullopt},
      {"# seed: 4294967296\n", std::nullopt, false},
      {"# seed: -1\n", std::nullopt, false},
      {"# seed:\n", std::nullopt, false},
      {"# seed: 12 13\n", std::nullopt, false},
      {"# seed: 0x10\n", std::nullopt, false},
      {"# seed: # 5\n", std::nullopt, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    InputScript script;
    std::string error;
    ASSERT_EQ(inputscript::ParseInputScript(c.text, script, error), c.parses) << error;
    if (c.parses) {
      EXPECT_EQ(script.seed, c.seed);
    } else {
      EXPECT_EQ(error.rfind("line 1: ", 0), 0u) << error;
    }
  }
}

// A recording is written as the game goes and may be cut anywhere: only its whole lines
// count. A script without the seed line is written by hand, and its last line counts.
TEST(InputScript, ARecordingCountsOnlyItsWholeLines) {
  struct Case {
    const char* text;
    std::vector<int64_t> steps;
    bool seeded;
  };
  const Case cases[] = {
      {"# seed: 3\n10 Right\n20 Left\n", {10, 20}, true},
      {"# seed: 3\n10 Right\n20 Le", {10}, true},   // "Le" would be no key
      {"# seed: 3\n10 Right\n2", {10}, true},       // step 2 would come before step 10
      {"# seed: 3\n10 Right\n200", {10}, true},     // step 200 would release every key
      {"# seed: 3\n10 Right\n20 0x", {10}, true},
      {"# seed: 3\n", {}, true},
      {"# seed: 3", {}, false},                     // not even the seed line is whole
      {"10 Right\n20 Left", {10, 20}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    InputScript script;
    std::string error;
    ASSERT_TRUE(inputscript::ParseInputScript(c.text, script, error)) << error;
    EXPECT_EQ(Steps(script), c.steps);
    EXPECT_EQ(script.seed.has_value(), c.seeded);
    EXPECT_EQ(script.LastStep(), c.steps.empty() ? 0 : c.steps.back());
  }
}

TEST(InputScript, KeyLinesNameTheKeysTheGameReadsAndReadBackTheSame) {
  const auto held = [](std::vector<int> codes) {
    KeyState keys{};
    for (int code : codes) keys[code] = 0x80;
    return keys;
  };
  KeyState everything;
  everything.fill(0x80);
  struct Case {
    int64_t step;
    KeyState keys;
    const char* line;  // null: not compared
  };
  const Case cases[] = {
      {5, {}, "5\n"},
      {7, held({key::Z, key::Right}), "7 Right Z\n"},
      {9, held({0x2A, key::Up, 0x01}), "9 Up 0x01 0x2A\n"},
      {12, held({key::Return, key::Space, key::X, key::C, key::V, key::Down, key::Left}),
       "12 Down Left Return Space X C V\n"},
      {inputscript::MaxStep, everything, nullptr},
  };
  std::string script;
  for (const Case& c : cases) {
    char line[inputscript::MaxKeyLine + 1];
    const size_t length = inputscript::WriteKeyLine(c.step, c.keys, line);
    ASSERT_LE(length, inputscript::MaxKeyLine);
    EXPECT_EQ(std::strlen(line), length);
    if (c.line != nullptr) {
      EXPECT_EQ(std::string(line), c.line);
    }
    script += line;
  }
  InputScript parsed;
  std::string error;
  ASSERT_TRUE(inputscript::ParseInputScript(script, parsed, error)) << error;
  ASSERT_EQ(parsed.changes.size(), std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(parsed.changes[i].step, cases[i].step);
    EXPECT_TRUE(inputscript::SameKeys(parsed.changes[i].keys.State(), cases[i].keys));
  }
  // Only bit 7 tells a held key.
  EXPECT_TRUE(inputscript::SameKeys(held({key::Z}), [] {
    KeyState keys{};
    keys[key::Z] = 0x81;
    keys[key::X] = 0x7F;
    return keys;
  }()));
  EXPECT_FALSE(inputscript::SameKeys(held({key::Z}), held({key::X})));
}

// What an error quotes of the script is printable and short: a demo cannot send escape
// sequences to the terminal, cut the message with a NUL or make it megabytes long.
TEST(InputScript, ErrorsNameTheLineAndQuoteItPrintablyAndShort) {
  const std::string sixty(60, 'A');
  struct Case {
    std::string text;
    std::string error;  // empty: the script parses
  };
  const Case cases[] = {
      {"1 \x1B[2J\x1B]0;title\x07Z\n",
       "line 1: unknown key \"\\x1B[2J\\x1B]0;title\\x07Z\" (Up Down Left Right Return Z Space X "
       "C V, or a code such as 0xC8)"},
      {std::string("1 Z\n2 A\0B\n", 10), "line 2: unknown key \"A\\x00B\" ("},
      {"1 " + std::string(2 << 20, 'A') + "\n", "line 1: unknown key \"" + sixty + "...\" ("},
      {"\xE3\x82\xB2\xE3\x83\xBC\xE3\x83\xA0 Z\n",  // UTF-8 text stays as it is
       "line 1: \"\xE3\x82\xB2\xE3\x83\xBC\xE3\x83\xA0\" is not a step number (1 to 2147483647)"},
      {"\xEF\xBB\xBF" "1 Z\n", ""},  // the byte-order mark is passed over
      {"1 Z\n\xEF\xBB\xBF" "2 Z\n", "line 2: \"\\xEF\\xBB\\xBF2\" is not a step number"},
      {"2147483647 Up\n", ""},
      {"2147483648 Up\n", "line 1: \"2147483648\" is not a step number (1 to 2147483647)"},
      {"# seed: 1\n999999999999 Up\n", "line 2: \"999999999999\" is not a step number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    InputScript script;
    std::string error;
    EXPECT_EQ(inputscript::ParseInputScript(c.text, script, error), c.error.empty());
    EXPECT_EQ(error.substr(0, c.error.size()), c.error);
    EXPECT_LT(error.size(), 200u);
  }
}

// Whatever is parsed is written back as a script that parses to the same.
TEST(InputScript, AParsedScriptWrittenOutReadsBackTheSame) {
  for (const char* text : {"# seed: 12 # mine\n5 z  up\n6 0x2a # shift\n\n9\n",
                           "# seed: 3\n# nakrulen 1.1.0 demo 1\n# check 5 00000000000000ff\n5 Z\n"
                           "# check 10 0123456789abcdef\n10\n# check 12 0000000000000001\n",
                           "3 Right\n4 0xff 0X01 V\n", "# seed: 0\n"}) {
    SCOPED_TRACE(text);
    InputScript parsed, again;
    std::string error;
    ASSERT_TRUE(inputscript::ParseInputScript(text, parsed, error)) << error;
    const std::string written = inputscript::WriteInputScript(parsed);
    ASSERT_TRUE(inputscript::ParseInputScript(written, again, error)) << error << written;
    EXPECT_EQ(again, parsed) << written;
  }
}

// The second line of a recording names the version that made it; check lines hold a step
// and a hash, and a line that begins with "# check" must be one.
TEST(InputScript, ARecordingNamesItsVersionAndHoldsChecks) {
  using inputscript::Check;
  using inputscript::RecordedBy;
  struct Case {
    const char* text;
    std::optional<RecordedBy> by;
    std::vector<Check> checks;
    const char* error = nullptr;  // null: it parses
  };
  const Case cases[] = {
      {"# seed: 5\n# nakrulen 1.1.0 demo 1\n1 Z\n# check 60 0123456789abcdef\n61\n",
       RecordedBy{"1.1.0", 1}, {{60, 0x0123456789ABCDEFu}}},
      {"# seed: 5\n  #nakrulen 2.0-rc1   demo 7 \n# check 1 FFFFFFFFFFFFFFFF\n# check 2 "
       "0000000000000000\n",
       RecordedBy{"2.0-rc1", 7}, {{1, ~uint64_t{0}}, {2, 0}}},
      // Not a version line: a comment as before.
      {"# nakrulen 1.1.0 demo 1\n1 Z\n", std::nullopt, {}},  // no seed line before it
      {"# seed: 5\n1 Z\n# nakrulen 1.1.0 demo 1\n", std::nullopt, {}},  // not the second
      {"# seed: 5\n# nakrulen 1.1.0\n", std::nullopt, {}},
      {"# seed: 5\n# nakrulen 1.1.0 demo one\n", std::nullopt, {}},
      {"# seed: 5\n# checks are below\n1 Z # check 1 2\n", std::nullopt, {}},
      // A check line that is not a whole one, or out of order.
      {"# seed: 5\n# check 60\n", std::nullopt, {}, "line 2: a check line is"},
      {"# seed: 5\n# check 0 0123456789abcdef\n", std::nullopt, {}, "line 2: a check line is"},
      {"# seed: 5\n# check 60 0123456789abcde\n", std::nullopt, {}, "line 2: a check line is"},
      {"# seed: 5\n# check 60 0123456789abcdefg\n", std::nullopt, {}, "line 2: a check line is"},
      {"# seed: 5\n# check 60 0x23456789abcdef\n", std::nullopt, {}, "line 2: a check line is"},
      {"# seed: 5\n# check 60 0123456789abcdef x\n", std::nullopt, {}, "line 2: a check line"},
      {"# seed: 5\n# check 60 0123456789abcdef\n# check 60 0123456789abcdef\n", std::nullopt,
       {}, "line 3: the check of step 60 does not come after the check of step 60"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    InputScript script;
    std::string error;
    ASSERT_EQ(inputscript::ParseInputScript(c.text, script, error), c.error == nullptr) << error;
    if (c.error != nullptr) {
      EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
      continue;
    }
    EXPECT_EQ(script.recordedBy, c.by);
    EXPECT_EQ(script.checks, c.checks);
  }
}

TEST(InputScript, CheckAndVersionLinesAreWrittenAsTheyAreRead) {
  char line[inputscript::MaxNoteLine];
  std::string text(line, inputscript::WriteCheckLine(inputscript::MaxStep, 0xAu, line));
  EXPECT_EQ(text, "# check 2147483647 000000000000000a\n");
  text.assign(line, inputscript::WriteVersionLine("1.1.0", inputscript::DemoFormat, line));
  EXPECT_EQ(text, "# nakrulen 1.1.0 demo 1\n");
  text.assign(line, inputscript::WriteVersionLine(std::string(200, '9'), 4294967295u, line));
  EXPECT_LT(text.size(), inputscript::MaxNoteLine);
}

TEST(InputScript, ReadingAFileSaysWhyItCannot) {
  const testsupport::ScratchDir scratch;
  const std::filesystem::path& dir = scratch.path();
  scratch.Write("script.txt", std::string("1 Z\n2\n"));
  std::string text, error;
  EXPECT_TRUE(inputscript::ReadScriptFile((dir / "script.txt").string(), text, error));
  EXPECT_EQ(text, "1 Z\n2\n");
  EXPECT_FALSE(inputscript::ReadScriptFile(dir.string(), text, error));
  EXPECT_EQ(error, "Is a directory");
  EXPECT_TRUE(text.empty());
  EXPECT_FALSE(inputscript::ReadScriptFile((dir / "missing.txt").string(), text, error));
  EXPECT_EQ(error, "No such file or directory");
  // A stream without end (standard input from /dev/zero) is held to the same size.
  std::FILE* endless = std::fopen("/dev/zero", "rb");
  ASSERT_NE(endless, nullptr);
  EXPECT_FALSE(inputscript::ReadScriptStream(endless, text, error));
  std::fclose(endless);
  EXPECT_EQ(error, "larger than 64 MiB");
  EXPECT_TRUE(text.empty());
  // A file that is not a regular one is not read at all.
  EXPECT_FALSE(inputscript::ReadScriptFile("/dev/zero", text, error));
  EXPECT_EQ(error, "not a regular file");
}

// ---- The poll's key state hook ---------------------------------------------------------

class KeyStateHookTest : public InputFixture {
 protected:
  void TearDown() override {
    keyStateHook = nullptr;
    InputFixture::TearDown();
  }
};

uint8_t seenZ = 0;
void HoldUpSeeingZ(uint8_t keys[256]) {
  seenZ = keys[key::Z];
  for (int code = 0; code < 256; ++code) keys[code] = 0;
  keys[key::Up] = 0x80;
}

// What the hook puts in is what the poll decodes, also in a step whose keyboard could not be
// acquired, so a played demo keeps its keys whatever the keyboard does.
TEST_F(KeyStateHookTest, SeesTheKeysOfEveryPollAndWhatItPutsInIsDecoded) {
  keyStateHook = HoldUpSeeingZ;
  Poll({key::Z});
  EXPECT_EQ(seenZ, 0x80);
  EXPECT_EQ(InputState.current.direction, 8);
  EXPECT_EQ(InputState.current.buttonA, 0);

  mem.Fail("Acquire", platform::input::InputLost);
  Poll({key::Z});
  EXPECT_EQ(seenZ, 0) << "an unacquired keyboard reads all released";
  EXPECT_EQ(InputState.current.direction, 8);

  keyStateHook = nullptr;
  Poll({key::Z});
  EXPECT_EQ(InputState.current.direction, 5);
  EXPECT_EQ(InputState.current.buttonA, 1);
}

}  // namespace
