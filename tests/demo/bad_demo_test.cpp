// SPDX-License-Identifier: MIT
// Demo files the game cannot play and recordings it cannot write: the real game says so on
// one line and ends with status 2 before any window opens; a recording that fails on the
// way is said at once, and the game plays on.
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <functional>

#include "input/input_script.h"
#include "tests/demo/demo_session.h"

namespace demo_test {
namespace {

struct Outcome {
  int status = -1;
  std::string out, err;
};

// The real game with these arguments, without a display: one that got as far as opening a
// window would say more than one line.
Outcome RunGame(const testsupport::ScratchDir& folder, const std::string& arguments) {
  const std::string game = std::string(NAKRULEN_BINARY_DIR) + "/nakrulen";
  const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY timeout 20 '" + game + "' " +
                              arguments + " > '" + (folder.path() / "out").string() + "' 2> '" +
                              (folder.path() / "err").string() + "' < /dev/null";
  const int raw = std::system(command.c_str());
  Outcome outcome;
  outcome.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  outcome.out = ReadFile(folder.path() / "out");
  outcome.err = ReadFile(folder.path() / "err");
  return outcome;
}

TEST(BadDemo, EachIsOneLineAndStatusTwoBeforeAnyWindow) {
  testsupport::ScratchDir folder;
  fs::create_directory(folder.path() / "folder");
  ASSERT_EQ(mkfifo((folder.path() / "fifo").c_str(), 0600), 0);  // nobody ever writes to it
  ASSERT_EQ(truncate(folder.Write("huge.txt", std::string("# seed: 5\n")).c_str(), 65 << 20), 0);
  struct Case {
    const char* name;
    const char* text;  // null: no such file is written
    const char* says;
  };
  const Case cases[] = {
      {"no-seed.txt", "103 Space\n104\n", "line 1: no \"# seed: N\" line"},
      {"backwards.txt", "# seed: 5\n10 Z\n\n5\n", "line 4: step 5 does not come after step 10"},
      {"unknown-key.txt", "# seed: 5\n3 Jump\n", "line 2: unknown key \"Jump\""},
      {"empty.txt", "", "line 1: no \"# seed: N\" line"},
      {"folder", nullptr, "Is a directory"},
      {"bad-seed.txt", "# seed: many\n1 Z\n", "line 1: the seed must be a number"},
      {"no-step.txt", "# seed: 5\n# paused after step 0\n", "has no step after its seed line"},
      {"missing.txt", nullptr, "No such file or directory"},
      // Neither a file too large nor one without end can fill the memory, and a FIFO is not
      // waited on.
      {"huge.txt", nullptr, "larger than 64 MiB"},
      {"/dev/zero", nullptr, "not a regular file"},
      {"fifo", nullptr, "not a regular file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path file = c.name[0] == '/' ? fs::path(c.name) : folder.path() / c.name;
    if (c.text != nullptr) WriteFile(file, c.text);
    const Outcome run = RunGame(folder, "--play-demo '" + file.string() + "'");
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(run.out.empty()) << run.out;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_EQ(run.err.rfind("nakrulen: ", 0), 0u) << run.err;
    EXPECT_NE(run.err.find(file.string()), std::string::npos) << "names the file: " << run.err;
    EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
  }
}

TEST(BadDemo, ARecordingThatCannotBeCreatedKeepsTheGameFromStarting) {
  testsupport::ScratchDir folder;
  fs::create_directory(folder.path() / "folder");
  for (const fs::path& file : {folder.path() / "missing" / "game.txt", folder.path() / "folder"}) {
    SCOPED_TRACE(file.string());
    const Outcome run = RunGame(folder, "--record '" + file.string() + "'");
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err.rfind("nakrulen: cannot create the recording " + file.string() + ": ", 0),
              0u)
        << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
  }
  EXPECT_TRUE(fs::is_directory(folder.path() / "folder"));
}

// The ways a recording can end before the game does. Each line reaches the file as it is
// written; a failure is one line on standard error at once, and the game plays on to its
// end, which then reports the recording as not complete (status 1).
class RecordingEndTest : public ::testing::Test {
 protected:
  static constexpr int64_t kSteps = 600;
  static constexpr int64_t kTroubleAt = 100;  // the step where a case makes its trouble

  struct Run {
    std::string saidWhilePlaying;  // standard error while the game ran
    bool finished = false;         // FinishDemo's answer
    std::string saidAtEnd;         // its reason
  };

  // Records a game of kSteps steps, Z held every other step and a pause at step 200.
  static Run Record(const std::string& file, const std::function<void()>& trouble) {
    GameOptions options;
    options.recordFile = file;
    std::string error;
    EXPECT_TRUE(StartDemo(options, error)) << error;
    ::testing::internal::CaptureStderr();
    DemoSeed(31);
    for (int64_t step = 1; step <= kSteps; ++step) {
      if (step == kTroubleAt && trouble) trouble();
      uint8_t keys[256] = {};
      keys[key::Z] = step % 2 == 0 ? 0x80 : 0;
      keyStateHook(keys);
      if (step == 200) DemoPaused();
    }
    Run run;
    run.saidWhilePlaying = ::testing::internal::GetCapturedStderr();
    run.finished = FinishDemo(run.saidAtEnd);
    return run;
  }

  // The step the recording plays to: its last line; -1 when it is not a recording.
  static int64_t PlaysTo(const std::string& file) {
    std::string text, error;
    inputscript::InputScript script;
    if (!inputscript::ReadScriptFile(file, text, error) ||
        !inputscript::ParseInputScript(text, script, error) || !script.seed)
      return -1;
    return script.LastStep();
  }

  const testsupport::ResetGameGlobalsAtEnd resetAtEnd_;
  const testsupport::ScratchDir folder_;
};

TEST_F(RecordingEndTest, TroubleOnTheWayIsSaidAtOnceAndTheRecordingPlaysUpToIt) {
  const std::string inFolder = (folder_.path() / "sub" / "game.txt").string();
  struct Case {
    const char* what;
    std::string file;
    size_t limit;                 // 0: the reader's
    std::function<void()> trouble;  // at step kTroubleAt
    std::string saysWhilePlaying;   // empty: nothing
    const char* saysAtEnd;          // null: nothing
    int64_t playsTo;                // -1: no recording left; 0: to the step the stop names
  };
  rlimit fileSize{};
  getrlimit(RLIMIT_FSIZE, &fileSize);
  const auto fillTheDisk = [&] {
    // The file may grow no further: its next write fails as on a full disk.
    rlimit full = fileSize;
    full.rlim_cur = static_cast<rlim_t>(fs::file_size(inFolder));
    setrlimit(RLIMIT_FSIZE, &full);
  };
  const Case cases[] = {
      {"complete", inFolder, 0, nullptr, "", nullptr, kSteps},
      {"a full device", "/dev/full", 0, nullptr,
       "nakrulen: cannot write the recording /dev/full: No space left on device; the game goes "
       "on, not recorded from step 0\n",
       nullptr, -1},
      {"a disk that fills up", inFolder, 0, fillTheDisk,
       "nakrulen: cannot write the recording " + inFolder +
           ": File too large; the game goes on, not recorded from step 100\n",
       nullptr, kTroubleAt - 1},
      {"the size the reader takes", inFolder, 4096, nullptr, " stops at step ", nullptr, 0},
      {"its folder removed", inFolder, 0, [&] { fs::remove_all(folder_.path() / "sub"); },
       "", " is gone: the file or its folder was removed while the game ran", -1},
  };
  const sighandler_t before = std::signal(SIGXFSZ, SIG_IGN);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::create_directories(folder_.path() / "sub");
    if (c.limit != 0) SetRecordingLimit(c.limit);
    const Run run = Record(c.file, c.trouble);
    setrlimit(RLIMIT_FSIZE, &fileSize);
    SetRecordingLimit(inputscript::MaxScriptBytes);

    EXPECT_EQ(run.finished, c.saysWhilePlaying.empty() && c.saysAtEnd == nullptr);
    if (c.saysWhilePlaying.empty()) {
      EXPECT_EQ(run.saidWhilePlaying, "");
    } else {
      EXPECT_EQ(std::count(run.saidWhilePlaying.begin(), run.saidWhilePlaying.end(), '\n'), 1)
          << run.saidWhilePlaying;
      EXPECT_NE(run.saidWhilePlaying.find(c.saysWhilePlaying), std::string::npos)
          << run.saidWhilePlaying;
      EXPECT_EQ(run.saidAtEnd, "") << "said once";
    }
    if (c.saysAtEnd != nullptr) {
      EXPECT_NE(run.saidAtEnd.find(c.saysAtEnd), std::string::npos) << run.saidAtEnd;
    }
    int64_t playsTo = c.playsTo;
    if (c.limit != 0) {
      EXPECT_LE(fs::file_size(c.file), c.limit);
      playsTo = std::atoll(run.saidWhilePlaying.substr(run.saidWhilePlaying.find(" step ") + 6)
                               .c_str());
      EXPECT_GT(playsTo, kTroubleAt);
      EXPECT_LT(playsTo, kSteps);
    }
    EXPECT_EQ(PlaysTo(c.file), playsTo);
    std::string error;
    EXPECT_TRUE(FinishDemo(error)) << "finished once, nothing is left to report";
  }
  std::signal(SIGXFSZ, before);
}

}  // namespace
}  // namespace demo_test
