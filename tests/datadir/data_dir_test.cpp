// SPDX-License-Identifier: MIT
// Finding the folder that holds the game's data (res/image.bmp): the working directory, a
// build tree, an installed and a moved installation, and the executable's own folder; a
// res/ folder without the data is passed over.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/datadir/data_dir.h"
#include "tests/support/scratch_dir.h"

namespace fs = std::filesystem;

namespace {

const fs::path kSheet = "res/image.bmp";

// A scratch tree of folders, removed again at the end.
class DataDir : public testing::Test {
 protected:
  // root/<relative>, created as a folder.
  fs::path Folder(const std::string& relative) {
    const fs::path folder = root_ / relative;
    fs::create_directories(folder);
    return folder;
  }
  // root/<relative>, created as an empty file.
  fs::path File(const std::string& relative) {
    const fs::path file = root_ / relative;
    fs::create_directories(file.parent_path());
    std::ofstream(file).put('\n');
    return file;
  }

  testsupport::ScratchDir scratch_;
  const fs::path root_ = scratch_.path();
};

TEST_F(DataDir, TheFirstFolderHoldingTheDataWins) {
  struct Case {
    const char* what;
    std::vector<std::string> resFolders;  // folders under root that get a res/image.bmp
    std::string working, executable, configured;
    std::string expected;  // "" for none
  };
  const Case cases[] = {
      {"started from the game's folder", {"game"}, "game", "elsewhere", "", "game"},
      {"the working directory beats the executable's folder",
       {"here", "bin"}, "here", "bin", "", "here"},
      {"the executable's folder", {"bin"}, "home", "bin", "", "bin"},
      {"a build tree beside the sources", {"src"}, "home", "src/build", "", "src"},
      {"installed", {"usr/share/nakrulen"}, "home", "usr/games", "usr/share/nakrulen",
       "usr/share/nakrulen"},
      {"a moved installation, the configured prefix gone", {"opt/moved/share/nakrulen"},
       "home", "opt/moved/games", "usr/local/share/nakrulen", "opt/moved/share/nakrulen"},
      {"the configured prefix for an executable elsewhere", {"usr/local/share/nakrulen"},
       "home", "bin", "usr/local/share/nakrulen", "usr/local/share/nakrulen"},
      {"the installed data beats the configured prefix",
       {"opt/p/share/nakrulen", "usr/local/share/nakrulen"}, "home", "opt/p/games",
       "usr/local/share/nakrulen", "opt/p/share/nakrulen"},
      {"nowhere", {}, "home", "bin", "usr/local/share/nakrulen", ""},
      {"an empty res/ in the working directory is passed over", {"usr/share/nakrulen"},
       "stray", "usr/games", "usr/share/nakrulen", "usr/share/nakrulen"},
      {"no executable folder known", {"usr/local/share/nakrulen"}, "home", "",
       "usr/local/share/nakrulen", "usr/local/share/nakrulen"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const std::string& folder : c.resFolders) File(folder + "/" + kSheet.string());
    Folder("stray/res");  // what a user may have in any folder
    const fs::path executable = c.executable.empty() ? fs::path() : Folder(c.executable);
    const fs::path found = datadir::FindDataDir(
        datadir::Candidates(Folder(c.working), executable, root_ / c.configured), kSheet);
    EXPECT_EQ(found, c.expected.empty() ? fs::path() : root_ / c.expected);
    fs::remove_all(root_);
    fs::create_directories(root_);
  }
}

TEST_F(DataDir, OnlyAResFolderHoldingTheSpriteSheetCounts) {
  File("file/res");                       // a file named res
  File("link/target/res/image.bmp");      // res reached through a symbolic link counts
  fs::create_directory_symlink(root_ / "link/target/res", Folder("viaLink") / "res");
  File("other/resources/image.bmp");
  Folder("empty/res");                    // a res/ folder without the data
  File("sounds/res/piko.wav");            // some of the data, not the sprite sheet
  Folder("folder/res/image.bmp");         // a folder in the sprite sheet's place
  File("sheetLink/elsewhere.bmp");        // the sprite sheet through a symbolic link counts
  fs::create_symlink(root_ / "sheetLink/elsewhere.bmp", Folder("sheetLink/res") / "image.bmp");
  Folder("brokenLink/res");
  fs::create_symlink(root_ / "missing.bmp", root_ / "brokenLink/res/image.bmp");
  const fs::path none;
  struct Case {
    std::vector<std::string> candidates;
    fs::path expected;
  };
  const Case cases[] = {
      {{"file", "other"}, none},
      {{"file", "viaLink"}, root_ / "viaLink"},
      {{"missing", "link/target"}, root_ / "link/target"},
      {{"empty", "sounds", "folder", "brokenLink", "link/target"}, root_ / "link/target"},
      {{"empty", "sheetLink"}, root_ / "sheetLink"},
      {{}, none},
  };
  for (const Case& c : cases) {
    std::vector<fs::path> candidates;
    for (const std::string& folder : c.candidates) candidates.push_back(root_ / folder);
    EXPECT_EQ(datadir::FindDataDir(candidates, kSheet), c.expected)
        << testing::PrintToString(c.candidates);
  }
}

TEST(DataDirCandidates, OrderCleanPathsAndNoRepeats) {
  using List = std::vector<fs::path>;
  EXPECT_EQ(datadir::Candidates("/home/a", "/opt/x/games", "/usr/local/share/nakrulen"),
            (List{"/home/a", "/opt/x/games", "/opt/x", "/opt/x/share/nakrulen",
                  "/usr/local/share/nakrulen"}));
  // Trailing slashes and dot steps do not make a folder twice.
  EXPECT_EQ(datadir::Candidates("/usr/games/", "/usr/./games", "/usr/lib/../share/nakrulen/"),
            (List{"/usr/games", "/usr", "/usr/share/nakrulen"}));
  // An executable at the root has no folder above it.
  EXPECT_EQ(datadir::Candidates("/", "/", ""), (List{"/"}));
  EXPECT_EQ(datadir::Candidates("", "", ""), List{});
}

TEST(DataDirCandidates, TheInstallLayoutPlacesAMovedInstallationsData) {
  using List = std::vector<fs::path>;
  struct Case {
    const char* what;
    datadir::InstallLayout layout;
    fs::path executable;
    List expected;  // after the working directory, before the configured data folder
  };
  const Case cases[] = {
      {"a games folder two deep", {"lib/games", "share/nakrulen"}, "/opt/x/lib/games",
       {"/opt/x/lib/games", "/opt/x/lib", "/opt/x/share/nakrulen"}},
      {"a data folder of its own", {"games", "share/games/nakrulen/"}, "/usr/games",
       {"/usr/games", "/usr", "/usr/share/games/nakrulen"}},
      {"an executable outside the games folder: the prefix above it",
       {"lib/games", "share/nakrulen"}, "/opt/x/bin",
       {"/opt/x/bin", "/opt/x", "/opt/x/share/nakrulen"}},
      {"a games folder outside the prefix", {"", "share/nakrulen"}, "/opt/games",
       {"/opt/games", "/opt", "/opt/share/nakrulen"}},
      {"a data folder outside the prefix", {"games", ""}, "/opt/x/games",
       {"/opt/x/games", "/opt/x"}},
      {"a data folder that climbs out of it", {"games", "../elsewhere"}, "/opt/x/games",
       {"/opt/x/games", "/opt/x"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    List expected = c.expected;
    expected.insert(expected.begin(), "/home/a");
    expected.push_back("/configured");
    EXPECT_EQ(datadir::Candidates("/home/a", c.executable, "/configured", c.layout), expected);
  }
}

TEST_F(DataDir, AMovedInstallationWithItsGamesFolderTwoDeep) {
  File("moved/share/nakrulen/res/image.bmp");
  const fs::path working = Folder("home"), executable = Folder("moved/lib/games");
  const fs::path configured = root_ / "usr/share/nakrulen";
  EXPECT_EQ(datadir::FindDataDir(datadir::Candidates(
                                     working, executable, configured,
                                     {.gamesDir = "lib/games", .dataDir = "share/nakrulen"}),
                                 kSheet),
            root_ / "moved/share/nakrulen");
  // Taken for a games folder one deep, the prefix would be moved/lib.
  EXPECT_EQ(datadir::FindDataDir(datadir::Candidates(working, executable, configured), kSheet),
            fs::path());
}

TEST_F(DataDir, TheExecutableFolderFromArgv0) {
  const fs::path bin = Folder("bin");
  File("bin/nakrulen");
  Folder("empty");
  const std::string path = (root_ / "empty").string() + "::" + bin.string();
  struct Case {
    const char* argv0;
    const char* pathVariable;
    fs::path expected;
  };
  const Case cases[] = {
      {"/usr/games/nakrulen", nullptr, "/usr/games"},
      {"/usr/games/../games/nakrulen", nullptr, "/usr/games"},
      {"nakrulen", path.c_str(), bin},      // found in PATH, past an empty entry
      {"nakrulen", "", ""},                 // an empty PATH
      {"nakrulen", nullptr, ""},            // no PATH
      {"missing", path.c_str(), ""},        // not in any of its folders
      {"", path.c_str(), ""},
      {nullptr, path.c_str(), ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(datadir::ExecutableDirFromArgv0(c.argv0, c.pathVariable), c.expected)
        << (c.argv0 ? c.argv0 : "(null)");
  }
  // A relative name with a slash is taken from the working directory.
  EXPECT_EQ(datadir::ExecutableDirFromArgv0("build/nakrulen", nullptr),
            fs::current_path() / "build");
}

TEST(DataDirExecutable, TheRunningProgramsFolder) {
  EXPECT_EQ(fs::canonical(datadir::ExecutableDir(nullptr)), fs::canonical(NAKRULEN_BINARY_DIR));
}

}  // namespace
