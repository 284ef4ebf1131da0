// SPDX-License-Identifier: MIT
// The committed data files are exactly what the generator makes, and the generator refuses
// bad command lines.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <string>

#include "tests/assets/asset_files.h"
#include "tests/support/scratch_dir.h"

namespace fs = std::filesystem;
using namespace assets_test;

namespace {

struct GeneratorRun {
  // Stays -1 unless the process exited by itself, so a generator ended by a signal matches none of
  // the statuses the tests expect.
  int status = -1;
  std::string errors;
};

// Runs the generator with the given (already quoted) arguments.
GeneratorRun RunGenerator(const std::string& arguments, const fs::path& scratch) {
  const fs::path errorFile = scratch / "stderr.txt";
  // The paths are quoted for the shell, but arguments go in as they are, so a caller can pass
  // none, one or several.
  const std::string command =
      "'" + GeneratorPath().string() + "' " + arguments + " 2>'" + errorFile.string() + "'";
  const int raw = std::system(command.c_str());
  GeneratorRun run;
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  const Bytes text = ReadFile(errorFile);
  run.errors.assign(text.begin(), text.end());
  return run;
}

class AssetGenerator : public ::testing::Test {
 protected:
  // A fatal failure here keeps the test body from running, so a missing program is reported as
  // that and not as a wrong exit status.
  void SetUp() override {
    ASSERT_TRUE(fs::exists(GeneratorPath()))
        << "build the nakrulen-assetgen target first: " << GeneratorPath();
  }
  testsupport::ScratchDir scratch_;
};

TEST_F(AssetGenerator, RegeneratesTheCommittedFilesByteForByte) {
  const fs::path out = scratch_.path() / "res";
  const GeneratorRun run = RunGenerator("'" + out.string() + "'", scratch_.path());
  ASSERT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.errors, "");

  std::set<std::string> written;
  for (const auto& entry : fs::directory_iterator(out)) {
    written.insert(entry.path().filename().string());
  }
  // Comparing whole sets catches both a file that was not written and one that GeneratedNames does
  // not list.
  const std::set<std::string> expected(GeneratedNames().begin(), GeneratedNames().end());
  EXPECT_EQ(written, expected);

  for (const std::string& name : GeneratedNames()) {
    const Bytes fresh = ReadFile(out / name);
    const Bytes committed = ReadFile(ResDir() / name);
    // ReadFile gives empty bytes for a missing file, so without this check two missing files would
    // compare equal.
    ASSERT_FALSE(fresh.empty()) << name;
    EXPECT_TRUE(fresh == committed) << "res/" << name
                                    << " differs from what the generator makes now; run "
                                       "nakrulen-assetgen res and commit the result";
  }
}

TEST_F(AssetGenerator, BadCommandLinesGiveOneLineAndStatus2) {
  const std::string out = "'" + (scratch_.path() / "out").string() + "'";
  // No argument, two folders, an empty folder name and two options.
  for (const std::string& arguments : {std::string(""), out + " " + out, std::string("''"),
                                      std::string("--help"), std::string("-o")}) {
    SCOPED_TRACE("arguments: " + arguments);
    const GeneratorRun run = RunGenerator(arguments, scratch_.path());
    EXPECT_EQ(run.status, 2);
    ASSERT_FALSE(run.errors.empty());
    // The first newline must also be the last character. The check for empty text has to come
    // first: there size() - 1 wraps round to npos, which is also what find returns.
    EXPECT_EQ(run.errors.find('\n'), run.errors.size() - 1) << run.errors;  // one line
  }
  // The two-folder case names this path, so it must be refused before anything is created.
  EXPECT_FALSE(fs::exists(scratch_.path() / "out"));
}

TEST_F(AssetGenerator, AFolderThatCannotBeMadeIsAFailure) {
  // A path below an ordinary file can never become a folder.
  const fs::path file = scratch_.path() / "plain-file";
  { std::ofstream(file) << "x"; }
  const GeneratorRun run = RunGenerator("'" + (file / "res").string() + "'", scratch_.path());
  // Status 1 tells a failure while working from a bad command line, which gives 2.
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.errors.find("cannot"), std::string::npos) << run.errors;
}

}  // namespace
