// SPDX-License-Identifier: MIT
// The replay tool's outputs never destroy a file it did not make: a failed run leaves an
// earlier trace as it was and no file of its own behind; an output naming the input script
// is refused; a target that is no regular file is written in place and stays.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <set>
#include <thread>

#include "tests/replay/replay_support.h"

namespace replay_test {
namespace {

class OutputTest : public ReplayTest {
 protected:
  // The names in the scratch folder, without the ones Replay itself uses.
  std::set<std::string> Names() const {
    std::set<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir_)) {
      const std::string name = entry.path().filename().string();
      if (name != "stdin.txt" && name != "stdout.txt" && name != "stderr.txt") names.insert(name);
    }
    return names;
  }
};

TEST_F(OutputTest, AFailedRunLeavesEveryFileAsItWas) {
  const std::string script = Path("script.txt").string(), trace = Path("old.jsonl").string();
  const std::string earlier = "{\"an earlier trace\":true}\n";
  WriteFile(script, kStartScript);
  WriteFile(trace, earlier);
  fs::create_hard_link(script, Path("same.txt"));
  fs::create_directory(Path("folder"));
  struct Case {
    const char* what;
    std::vector<std::string> args;
    const char* says;
  };
  const Case cases[] = {
      {"the script as the trace", {"--input", script, "--trace", script}, "is the input script"},
      {"the script as the trace, by another name",
       {"--input", script, "--trace", Path("same.txt").string()}, "is the input script"},
      {"the script as the trace, by a longer path",
       {"--input", script, "--trace", Path("folder/../script.txt").string()},
       "is the input script"},
      {"the script as a screenshot", {"--input", script, "--shot", "1:" + script},
       "is the input script"},
      {"a step beyond the last one", {"--input", Path("far.txt").string(), "--trace", trace},
       "line 2: \"2147483648\" is not a step number (1 to 2147483647)"},
      {"a --dir that is not there", {"--dir", Path("missing").string(), "--trace", trace},
       "cannot enter --dir"},
      {"a screenshot that cannot be written, after the trace began",
       {"--dir", kSourceDir, "--steps", "3", "--trace", trace, "--shot",
        "2:" + Path("folder").string()},
       "Is a directory"},
  };
  WriteFile(Path("far.txt"), "# seed: 1\n2147483648 Up\n");
  const std::set<std::string> before = Names();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const RunResult run = Replay(c.args);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    EXPECT_EQ(ReadFile(script), kStartScript);
    EXPECT_EQ(ReadFile(trace), earlier);
    EXPECT_TRUE(fs::is_directory(Path("folder")));
    EXPECT_EQ(Names(), before) << "no file of the tool's left behind";
  }
  // A run that succeeds replaces the earlier trace whole, with the mode it had.
  fs::permissions(trace, fs::perms::owner_read | fs::perms::owner_write);
  ASSERT_EQ(Replay({"--dir", kSourceDir, "--steps", "2", "--trace", trace}).status, 0);
  const std::string replaced = ReadFile(trace);
  EXPECT_EQ(std::count(replaced.begin(), replaced.end(), '\n'), 3) << replaced;
  EXPECT_EQ(fs::status(trace).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(Names(), before);
}

// A device node (made here when running as root: one that swallows everything, one that is
// always full) or a FIFO with a reader.
TEST_F(OutputTest, ATargetThatIsNoRegularFileIsWrittenInPlaceAndStays) {
  struct Case {
    const char* name;
    mode_t kind;
    dev_t device;
    int status;
  };
  std::vector<Case> cases = {{"fifo", S_IFIFO, 0, 0}};
  if (geteuid() == 0) {
    cases.push_back({"null", S_IFCHR, makedev(1, 3), 0});
    cases.push_back({"full", S_IFCHR, makedev(1, 7), 2});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string node = Path(c.name).string();
    ASSERT_EQ(mknod(node.c_str(), c.kind | 0666, c.device), 0) << std::strerror(errno);
    std::string read;
    std::thread reader;
    if (c.kind == S_IFIFO) reader = std::thread([&] { read = ReadFile(node); });
    for (const char* output : {"--trace", "--shot"}) {
      const std::string target = output == std::string("--trace") ? node : "2:" + node;
      const RunResult run = Replay({"--dir", kSourceDir, "--steps", "2", output, target});
      EXPECT_EQ(run.status, c.status) << run.err;
      struct stat status {};
      ASSERT_EQ(stat(node.c_str(), &status), 0) << output << ": the node is gone";
      EXPECT_EQ(status.st_mode & S_IFMT, c.kind);
      EXPECT_EQ(status.st_rdev, c.device);
      if (c.kind == S_IFIFO) break;  // the reader reads one output to its end
    }
    if (reader.joinable()) reader.join();
    if (c.kind == S_IFIFO) {
      EXPECT_EQ(std::count(read.begin(), read.end(), '\n'), 3) << read;
    }
    fs::remove(node);
  }
}

}  // namespace
}  // namespace replay_test
