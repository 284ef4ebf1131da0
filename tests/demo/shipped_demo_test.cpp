// SPDX-License-Identifier: MIT
// The demo that comes with the source: it plays its game to the game-over screen with the
// eleven piranhas the README speaks of, every check of it holding; without its checks (as
// recordings were before they had them) it plays the same; and it is what the recorder
// writes for its game.
#include <regex>

#include "tests/demo/demo_session.h"

namespace demo_test {
namespace {

const std::string kShippedDemo = std::string(NAKRULEN_SOURCE_DIR) + "/docs/demo.txt";

bool IsNote(const std::string& line, const char* word) {
  return line.rfind(std::string("# ") + word + " ", 0) == 0;
}

// The text without its version and check lines.
std::string WithoutChecks(const std::string& text) {
  std::string kept;
  for (const std::string& line : Lines(text))
    if (!IsNote(line, "check") && !IsNote(line, "nakrulen")) kept += line + "\n";
  return kept;
}

// Plays the file as --play-demo does, on the memory platform.
Session PlayDemo(const std::string& file) {
  GameOptions options;
  options.playDemoFile = file;
  return RunSession(options, 1, [](MemoryPlatform&, int64_t) {});
}

// Records the game of a script (its seed and its keys) with --record; the recording's text.
std::string Record(const inputscript::InputScript& game, const testsupport::ScratchDir& folder) {
  GameOptions options;
  options.recordFile = folder.File("recorded.txt");
  EXPECT_EQ(RunHeadless(options, *game.seed, game.LastStep(), game), game.LastStep());
  return ReadFile(options.recordFile);
}

class ShippedDemo : public ::testing::Test {
 protected:
  const testsupport::ResetGameGlobalsAtEnd resetAtEnd_;
  const testsupport::ScratchDir folder_;
};

TEST_F(ShippedDemo, PlaysItsGameToTheGameOverScreenWithEveryCheckHolding) {
  const std::string text = ReadFile(kShippedDemo);
  const std::vector<std::string> lines = Lines(text);
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[0], "# seed: 1797632643");
  EXPECT_TRUE(std::regex_match(lines[1], std::regex("# nakrulen [0-9.]+ demo 1"))) << lines[1];
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& l) { return IsNote(l, "check"); }),
            2395 / inputscript::CheckInterval);

  // As the demo was before it had checks, and as it is now: the same game, to its end.
  for (const std::string& played : {WithoutChecks(text), text}) {
    SCOPED_TRACE(played == text ? "with its checks" : "without its checks");
    const Session session = PlayDemo(folder_.Write("played.txt", played));
    EXPECT_TRUE(session.endedByItself);
    EXPECT_EQ(session.exitCode, 0);
    EXPECT_EQ(session.states.size(), 2395u);
    EXPECT_EQ(currentScene, Play);
    EXPECT_EQ(playState, GameOver);
    EXPECT_EQ(ObjectPool.killCount, 11);
  }
}

// Recorded anew from its own seed and keys, the demo is the same file (its version line
// aside, which names whichever version recorded it): a change that plays the game otherwise
// shows here first, and the demo must then be recorded again (this test's recording is it).
TEST_F(ShippedDemo, IsWhatTheRecorderWritesForItsGame) {
  const std::string text = ReadFile(kShippedDemo);
  inputscript::InputScript game;
  std::string error;
  ASSERT_TRUE(inputscript::ParseInputScript(text, game, error)) << error;
  const std::vector<std::string> shipped = Lines(text), recorded = Lines(Record(game, folder_));
  ASSERT_EQ(recorded.size(), shipped.size());
  for (size_t i = 0; i < shipped.size(); ++i) {
    if (i == 1) continue;
    EXPECT_EQ(recorded[i], shipped[i]) << "line " << i + 1;
  }
}

}  // namespace
}  // namespace demo_test
