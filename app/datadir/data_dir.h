// SPDX-License-Identifier: MIT
// Where the game's data lives. The game opens its files as "res/..." relative to the working
// directory; when it is started from elsewhere (a desktop menu, a terminal in another folder)
// the program moves into the folder that holds res/ before the game starts.
#pragma once

#include <filesystem>
#include <vector>

namespace datadir {

// Where an installation puts the game and its data, relative to its prefix (the build's
// install layout). An empty folder is one outside the prefix, which a moved installation
// cannot take along.
struct InstallLayout {
  std::filesystem::path gamesDir = "games";          // the executable's folder
  std::filesystem::path dataDir = "share/nakrulen";  // the folder that holds res/
};

// The folders that may hold res/, in the order they are tried: the working directory, the
// executable's folder and its parent (a build tree), the data folder of the prefix the
// executable sits in (<prefix>/games/nakrulen -> <prefix>/share/nakrulen, so a moved
// installation still finds its data; the prefix is what precedes the layout's games folder,
// else the executable's parent), and the configured data folder (installedDataDir).
// Empty paths are left out, and a folder is listed once only.
std::vector<std::filesystem::path> Candidates(const std::filesystem::path& workingDir,
                                              const std::filesystem::path& executableDir,
                                              const std::filesystem::path& installedDataDir,
                                              const InstallLayout& layout = {});

// The first candidate that holds the game's data: dataFile (its path below the folder, e.g.
// "res/image.bmp") as a regular file, or a link to one. A res/ folder alone is not enough:
// an empty or unrelated one (any folder may have a res/) is passed over. Empty when none
// holds it.
std::filesystem::path FindDataDir(const std::vector<std::filesystem::path>& candidates,
                                  const std::filesystem::path& dataFile);

// The folder holding res/ for a program of this build (the game, the replay tool) started
// as argv0 in workingDir: FindDataDir of the Candidates with the configured data folder and
// install layout this build was made for, and ProgramDataFile. Empty when none holds it.
std::filesystem::path FindProgramDataDir(const std::filesystem::path& workingDir,
                                         const char* argv0);
// The data file that tells a folder of this build's data ("res/image.bmp", the sprite sheet).
const char* ProgramDataFile();

// The folder of the running executable: /proc/self/exe where it exists, else found from
// argv[0] as below. Empty when unknown.
std::filesystem::path ExecutableDir(const char* argv0);

// The folder of an executable started as argv0: made absolute when it has a slash, else
// looked up in the folders of pathVariable (PATH). Empty when not found or argv0 is empty.
std::filesystem::path ExecutableDirFromArgv0(const char* argv0, const char* pathVariable);

}  // namespace datadir
