// Demo files the game cannot play and recordings it cannot write: the real game says so on
// one line and ends with status 2 before any window opens; a recording that fails on the
// way is reported at the end.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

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
  ASSERT_EQ(truncate(folder.Write("huge.txt", std::string("# seed: 5\n")).c_str(), 3 << 20), 0);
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
      {"huge.txt", nullptr, "larger than 2 MiB"},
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

// A disk that fills up on the way: the game plays on, and at the end the recording is said
// to be incomplete rather than passed off as written.
TEST(BadDemo, ARecordingThatCannotBeWrittenIsReportedAtTheEnd) {
  const testsupport::ResetGameGlobalsAtEnd resetAtEnd;
  GameOptions options;
  options.recordFile = "/dev/full";
  std::string error;
  ASSERT_TRUE(StartDemo(options, error)) << error;
  EXPECT_EQ(DemoSeed(17), 17u);
  EXPECT_FALSE(FinishDemo(error));
  EXPECT_EQ(error, "cannot write the recording /dev/full: No space left on device");
  EXPECT_TRUE(FinishDemo(error)) << "finished once, nothing is left to report";
}

}  // namespace
}  // namespace demo_test
