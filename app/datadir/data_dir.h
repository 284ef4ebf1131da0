// Where the game's data lives. The game opens its files as "res/..." relative to the working
// directory; when it is started from elsewhere (a desktop menu, a terminal in another folder)
// the program moves into the folder that holds res/ before the game starts.
#pragma once

#include <filesystem>
#include <vector>

namespace datadir {

// The folders that may hold res/, in the order they are tried: the working directory, the
// executable's folder and its parent (a build tree), the data folder of the prefix the
// executable sits in (<prefix>/games/nakrulen -> <prefix>/share/nakrulen, so a moved
// installation still finds its data), and the data folder of the configured prefix.
// Empty paths are left out, and a folder is listed once only.
std::vector<std::filesystem::path> Candidates(const std::filesystem::path& workingDir,
                                              const std::filesystem::path& executableDir,
                                              const std::filesystem::path& installedDataDir);

// The first candidate holding a res/ folder; empty when none does.
std::filesystem::path FindDataDir(const std::vector<std::filesystem::path>& candidates);

// The folder of the running executable: /proc/self/exe where it exists, else found from
// argv[0] as below. Empty when unknown.
std::filesystem::path ExecutableDir(const char* argv0);

// The folder of an executable started as argv0: made absolute when it has a slash, else
// looked up in the folders of pathVariable (PATH). Empty when not found or argv0 is empty.
std::filesystem::path ExecutableDirFromArgv0(const char* argv0, const char* pathVariable);

}  // namespace datadir
