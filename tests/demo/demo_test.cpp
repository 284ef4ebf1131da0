// SPDX-License-Identifier: MIT
// A game recorded with --record on the memory platform, with key changes, a pause and a
// gamepad, then played back with --play-demo, cut off part way, and replayed by the replay
// tool: every one of them goes through the same states, step for step.
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <regex>

#include "input/input_script.h"
#include "tests/demo/demo_session.h"
#include "tests/support/game_globals.h"

namespace demo_test {
namespace {

constexpr std::time_t kRecordedSeed = 424242;
constexpr int64_t kEscapeAt = 1500;
constexpr uint8_t kLeftShift = 0x2A;

// Start a game, steer about firing every eight steps; a pad steers up and fires for a while
// (the keyboard never holds Up or Return itself); Shift is held for a moment; everything is
// let go at step 900, and Escape ends the game.
void PlayAGame(MemoryPlatform& m, int64_t step) {
  if (step == 103) m.input.SetKey(key::Space, true);
  if (step == 104) m.input.SetKey(key::Space, false);
  if (step >= 160 && step < 900) {
    const int phase = static_cast<int>(step / 90) % 3;
    m.input.SetKey(key::Right, phase != 1);
    m.input.SetKey(key::Left, phase == 1);
    m.input.SetKey(key::Down, phase == 2);
    m.input.SetKey(key::Z, step % 8 < 2);
  }
  if (step == 300) {
    platform::PadState pad;
    pad.leftY = -20000;  // the stick pushed up
    m.input.SetPad(0, pad);
  }
  if (step >= 310 && step < 380) {
    platform::PadState pad = m.input.Pads().at(0);
    pad.south = step % 10 < 3;
    m.input.SetPad(0, pad);
  }
  if (step == 380) m.input.RemovePad(0);
  if (step == 500) m.input.SetKey(kLeftShift, true);
  if (step == 520) m.input.SetKey(kLeftShift, false);
  if (step == 900) m.input.ReleaseAllKeys();
  if (step == kEscapeAt) m.windows.PostKeyDown(platform::vk::Escape);
}

// While a demo plays, the keyboard and a pad hold keys of their own all the time.
void HoldOtherKeys(MemoryPlatform& m, int64_t step) {
  if (step > 1) return;
  m.input.SetKey(key::Up, true);
  m.input.SetKey(key::Z, true);
  platform::PadState pad;
  pad.dpadRight = true;
  pad.west = true;
  m.input.SetPad(1, pad);
}

class DemoTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder = new testsupport::ScratchDir();
    GameOptions options;
    options.recordFile = (folder->path() / "game.txt").string();
    options.lowCpu = true;  // recorded in the waiting loop, played back in the polling one
    // What a game killed during its pause would leave behind.
    const auto readWhilePaused = [&] { whilePaused = ReadFile(options.recordFile); };
    recorded =
        new Session(RunSession(options, kRecordedSeed, PlayAGame, {400, 40, readWhilePaused}));
    recording = ReadFile(options.recordFile);
    ResetGameGlobals();  // each test starts as a fresh process would
  }
  static void TearDownTestSuite() {
    delete recorded;
    delete folder;
  }
  void TearDown() override { ResetGameGlobals(); }

  // Plays this text as a demo.
  Session Play(const std::string& text, Pause pause = {}) {
    WriteFile(folder->path() / "played.txt", text);
    GameOptions options;
    options.playDemoFile = (folder->path() / "played.txt").string();
    return RunSession(options, 99, HoldOtherKeys, pause);
  }

  static testsupport::ScratchDir* folder;
  static Session* recorded;
  static std::string recording;
  static std::string whilePaused;  // the file as it stood during the pause
};
testsupport::ScratchDir* DemoTest::folder = nullptr;
Session* DemoTest::recorded = nullptr;
std::string DemoTest::recording;
std::string DemoTest::whilePaused;

TEST_F(DemoTest, TheRecordingSaysTheSeedEveryChangeThePauseAndTheLastStep) {
  ASSERT_EQ(recorded->exitCode, 0);
  ASSERT_TRUE(recorded->endedByItself);
  const std::vector<std::string> lines = Lines(recording);
  ASSERT_GT(lines.size(), 50u);
  EXPECT_EQ(lines[0], "# seed: 424242");
  EXPECT_EQ(recording.back(), '\n');
  // Escape's step, and perhaps one more taken in the same pass.
  const int64_t steps = static_cast<int64_t>(recorded->states.size());
  EXPECT_GE(steps, kEscapeAt);
  EXPECT_LE(steps, kEscapeAt + 1);
  EXPECT_EQ(lines.back(), std::to_string(steps)) << "the last step, nothing held";
  std::istringstream values(recorded->states.back());
  int64_t value[13] = {};
  for (int64_t& v : value) values >> v;
  EXPECT_GT(value[11], 0) << "torpedoes should have hit piranhas (killCount)";

  const std::regex pause("# paused after step 40[01] \\(the game was in the background\\)");
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [&](const std::string& l) { return std::regex_match(l, pause); }),
            1)
      << recording;
  // Flushed at the pause: a game killed then leaves everything up to the pause's note.
  const std::vector<std::string> linesWhilePaused = Lines(whilePaused);
  ASSERT_FALSE(linesWhilePaused.empty());
  EXPECT_TRUE(std::regex_match(linesWhilePaused.back(), pause)) << whilePaused;
  EXPECT_EQ(whilePaused.back(), '\n');
  EXPECT_EQ(recording.compare(0, whilePaused.size(), whilePaused), 0);
  const auto has = [&](const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  };
  EXPECT_TRUE(has("103 Space"));
  EXPECT_TRUE(has("104"));
  // The pad's stick and south button, as the keys they stand for.
  EXPECT_TRUE(has("300 Up Right")) << recording;
  EXPECT_TRUE(has("310 Up Right Return")) << recording;
  // A key the game does not read, by its code.
  EXPECT_TRUE(has("500 Down Right 0x2A")) << recording;
  EXPECT_TRUE(has("900"));

  // Every line is an input script line, the steps ascending.
  int64_t last = 0;
  for (size_t i = 1; i < lines.size(); ++i) {
    if (lines[i][0] == '#') continue;
    const int64_t step = std::stoll(lines[i]);
    EXPECT_GT(step, last) << lines[i];
    last = step;
  }
}

TEST_F(DemoTest, PlayedBackTheGameGoesThroughTheSameStatesAndEndsByItself) {
  // Its own pause, elsewhere, and other keys held: none of it counts.
  const Session played = Play(recording, {700, 25});
  EXPECT_TRUE(played.endedByItself) << "the demo did not end the game";
  EXPECT_EQ(played.exitCode, 0);
  ASSERT_EQ(played.states.size(), recorded->states.size());
  for (size_t i = 0; i < played.states.size(); ++i)
    ASSERT_EQ(played.states[i], recorded->states[i]) << "step " << i + 1;
}

TEST_F(DemoTest, ADemoCutOffInTheMiddleOfALinePlaysUpToItsLastWholeLine) {
  // Cut in the middle of a key name, of a step number, of the pause's comment, and just
  // after a line break; then the step of the last whole line that is not a comment.
  const size_t cuts[] = {recording.find("\n310 Up Right Return\n") + 9,
                         recording.find("\n500 ") + 2, recording.find("# paused") + 5,
                         recording.find("\n900\n") + 5};
  for (const size_t cut : cuts) {
    ASSERT_LT(cut, recording.size());
    const std::string text = recording.substr(0, cut);
    SCOPED_TRACE("cut after \"" + text.substr(text.size() - 12) + "\"");
    int64_t lastStep = 0;
    for (const std::string& line : Lines(text.substr(0, text.rfind('\n') + 1)))
      if (line[0] != '#') lastStep = std::stoll(line);
    const Session played = Play(text);
    EXPECT_TRUE(played.endedByItself);
    EXPECT_EQ(played.exitCode, 0);
    ASSERT_EQ(static_cast<int64_t>(played.states.size()), lastStep);
    for (size_t i = 0; i < played.states.size(); ++i)
      ASSERT_EQ(played.states[i], recorded->states[i]) << "step " << i + 1;
  }
}

TEST_F(DemoTest, TheReplayToolReproducesTheRecordedGameStepForStep) {
  const std::string tool = std::string(NAKRULEN_BINARY_DIR) + "/nakrulen-replay";
  const fs::path trace = folder->path() / "trace.jsonl";
  const std::string command = "'" + tool + "' --dir '" + NAKRULEN_SOURCE_DIR + "' --input '" +
                              (folder->path() / "game.txt").string() + "' --trace '" +
                              trace.string() + "'";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
  const std::vector<std::string> lines = Lines(ReadFile(trace));
  // Its seed and its length come from the recording.
  ASSERT_EQ(lines.size(), recorded->states.size() + 1);
  for (size_t step = 1; step < lines.size(); ++step) {
    json::Value line;
    ASSERT_TRUE(json::Parse(lines[step], line)) << step;
    ASSERT_EQ(TraceState(line), recorded->states[step - 1]) << "step " << step;
  }
}

// The recording says which version made it, and checks the game's state every 60 steps.
TEST_F(DemoTest, TheRecordingNamesItsVersionAndChecksEverySixtySteps) {
  inputscript::InputScript script;
  std::string error;
  ASSERT_TRUE(inputscript::ParseInputScript(recording, script, error)) << error;
  ASSERT_TRUE(script.recordedBy);
  EXPECT_EQ(Lines(recording)[1], "# nakrulen " + script.recordedBy->version + " demo 1");
  EXPECT_TRUE(std::regex_match(script.recordedBy->version, std::regex("[0-9]+\\.[0-9]+\\.[0-9]+")));
  const int64_t steps = static_cast<int64_t>(recorded->states.size());
  ASSERT_EQ(static_cast<int64_t>(script.checks.size()), steps / inputscript::CheckInterval);
  for (size_t i = 0; i < script.checks.size(); ++i)
    EXPECT_EQ(script.checks[i].step, static_cast<int64_t>(i + 1) * inputscript::CheckInterval);
  // Checks of different states differ.
  EXPECT_NE(script.checks[0].hash, script.checks[1].hash);
}

// The recording with the Return of the pad's first press taken out of step 310: that press
// fired, so the game goes otherwise from there.
std::string EditedAt310(const std::string& text) {
  std::string edited = text;
  const size_t at = edited.find("\n310 Up Right Return\n");
  EXPECT_NE(at, std::string::npos);
  edited.replace(at, 21, "\n310 Up Right\n");
  return edited;
}

// The recording with its version line replaced (by nothing: taken out).
std::string WithVersionLine(const std::string& text, const std::string& line) {
  const size_t start = text.find('\n') + 1, end = text.find('\n', start) + 1;
  return text.substr(0, start) + line + text.substr(end);
}

// Played back, a recording that the game plays otherwise stops at its first check after the
// difference, says so on one line naming the version the recording names, and ends with
// status 3; another version alone is no reason to stop.
TEST_F(DemoTest, PlaybackStopsAtTheFirstCheckThatDiffersAndNamesTheRecordingsVersion) {
  inputscript::InputScript script;
  std::string error;
  ASSERT_TRUE(inputscript::ParseInputScript(recording, script, error)) << error;
  const std::string says = "nakrulen: the recording went out of step at step 360: it was made "
                           "by another version or build (";
  struct Case {
    const char* what;
    std::string text;
    std::string said;  // empty: it plays to its end
  };
  const Case cases[] = {
      {"a key line edited", EditedAt310(recording), says + script.recordedBy->version + ")\n"},
      {"of another version", WithVersionLine(EditedAt310(recording), "# nakrulen 0.9.0 demo 1\n"),
       says + "0.9.0)\n"},
      {"without a version line", WithVersionLine(EditedAt310(recording), ""), says + "unknown)\n"},
      {"another version, the same game", WithVersionLine(recording, "# nakrulen 9.9 demo 1\n"), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ::testing::internal::CaptureStderr();
    const Session played = Play(c.text);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.said);
    EXPECT_TRUE(played.endedByItself);
    EXPECT_EQ(played.exitCode, c.said.empty() ? 0 : 3);
    ASSERT_EQ(played.states.size(), c.said.empty() ? recorded->states.size() : 360u);
    for (size_t i = 0; i + 1 < 310; ++i)
      ASSERT_EQ(played.states[i], recorded->states[i]) << "step " << i + 1;
  }
}

// The replay tool stops at the same step, and leaves no trace; --ignore-checks plays on.
TEST_F(DemoTest, TheReplayToolStopsThereTooUnlessToldToIgnoreTheChecks) {
  const std::string tool = std::string(NAKRULEN_BINARY_DIR) + "/nakrulen-replay";
  const fs::path edited = folder->path() / "edited.txt", trace = folder->path() / "edited.jsonl";
  WriteFile(edited, EditedAt310(recording));
  inputscript::InputScript script;
  std::string error;
  ASSERT_TRUE(inputscript::ParseInputScript(recording, script, error)) << error;
  for (const bool ignore : {false, true}) {
    SCOPED_TRACE(ignore ? "--ignore-checks" : "checked");
    const std::string command = "'" + tool + "' --dir '" + NAKRULEN_SOURCE_DIR + "' --input '" +
                                edited.string() + "' --trace '" + trace.string() + "'" +
                                (ignore ? " --ignore-checks" : "") + " 2> '" +
                                (folder->path() / "err").string() + "'";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status)) << command;
    const std::string said = ReadFile(folder->path() / "err");
    if (ignore) {
      EXPECT_EQ(WEXITSTATUS(status), 0);
      EXPECT_EQ(said, "");
      EXPECT_EQ(Lines(ReadFile(trace)).size(), recorded->states.size() + 1);
    } else {
      EXPECT_EQ(WEXITSTATUS(status), 3);
      EXPECT_EQ(said, "nakrulen-replay: the recording went out of step at step 360: it was made "
                      "by another version or build (" + script.recordedBy->version + ")\n");
      EXPECT_FALSE(fs::exists(trace));
    }
  }
  fs::remove(trace);
}

}  // namespace
}  // namespace demo_test
