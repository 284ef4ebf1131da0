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
      {"# a comment\n1 Z\n", std::nullopt},
      {"1 Z\n# seed: 5\n", std::nullopt},  // only the first line says it
      {"# seeds: 5\n", std::nullopt},
      {"", std::nullopt},
      {"# seed: 4294967296\n", std::nullopt, false},
      {"# seed: -1\n", std::nullopt, false},
      {"# seed:\n", std::nullopt, false},
      {"# seed: 12 13\n", std::nullopt, false},
      {"# seed: 0x10\n", std::nullopt, false},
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
      {999999999999, everything, nullptr},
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
    EXPECT_TRUE(inputscript::SameKeys(parsed.changes[i].keys, cases[i].keys));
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
