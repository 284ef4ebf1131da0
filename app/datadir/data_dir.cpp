#include "app/datadir/data_dir.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>
#include <system_error>

// The installation's layout, from the build: the configured data folder, and the games and
// data folders relative to the prefix (empty when one lies outside it).
#ifndef NAKRULEN_DATA_DIR
#define NAKRULEN_DATA_DIR ""
#endif
#ifndef NAKRULEN_RELATIVE_GAMES_DIR
#define NAKRULEN_RELATIVE_GAMES_DIR "games"
#endif
#ifndef NAKRULEN_RELATIVE_DATA_DIR
#define NAKRULEN_RELATIVE_DATA_DIR "share/nakrulen"
#endif

namespace datadir {

namespace fs = std::filesystem;

namespace {

// The folder without "." or ".." steps and without a trailing slash.
fs::path Clean(const fs::path& folder) {
  fs::path clean = folder.lexically_normal();
  if (!clean.has_filename() && clean.has_relative_path()) clean = clean.parent_path();
  return clean;
}

void AddCandidate(std::vector<fs::path>& list, const fs::path& folder) {
  if (folder.empty()) return;
  const fs::path clean = Clean(folder);
  if (std::find(list.begin(), list.end(), clean) == list.end()) list.push_back(clean);
}

// A relative path that does not climb out of the folder it starts from.
bool IsRelativeDown(const fs::path& path) {
  if (path.empty() || !path.is_relative()) return false;
  const fs::path clean = Clean(path);
  return !clean.empty() && *clean.begin() != ".." && clean != ".";
}

// The folder that `folder` is `tail` of (/opt/x for /opt/x/lib/games and lib/games); empty
// when it does not end so.
fs::path PrefixAbove(const fs::path& folder, const fs::path& tail) {
  if (!IsRelativeDown(tail)) return {};
  fs::path prefix = folder;
  const fs::path clean = Clean(tail);
  std::vector<fs::path> parts(clean.begin(), clean.end());
  for (auto part = parts.rbegin(); part != parts.rend(); ++part) {
    if (!prefix.has_relative_path() || prefix.filename() != *part) return {};
    prefix = prefix.parent_path();
  }
  return prefix;
}

bool HoldsRes(const fs::path& folder) {
  std::error_code error;
  return fs::is_directory(folder / "res", error);
}

}  // namespace

std::vector<fs::path> Candidates(const fs::path& workingDir, const fs::path& executableDir,
                                 const fs::path& installedDataDir, const InstallLayout& layout) {
  std::vector<fs::path> list;
  AddCandidate(list, workingDir);
  if (!executableDir.empty()) {
    const fs::path exe = Clean(executableDir);
    const fs::path parent = exe.has_relative_path() ? exe.parent_path() : fs::path();
    AddCandidate(list, exe);
    AddCandidate(list, parent);
    fs::path prefix = PrefixAbove(exe, layout.gamesDir);
    if (prefix.empty()) prefix = parent;
    if (!prefix.empty() && IsRelativeDown(layout.dataDir))
      AddCandidate(list, prefix / Clean(layout.dataDir));
  }
  AddCandidate(list, installedDataDir);
  return list;
}

fs::path FindDataDir(const std::vector<fs::path>& candidates) {
  for (const fs::path& folder : candidates)
    if (HoldsRes(folder)) return folder;
  return {};
}

fs::path FindProgramDataDir(const fs::path& workingDir, const char* argv0) {
  return FindDataDir(Candidates(
      workingDir, ExecutableDir(argv0), NAKRULEN_DATA_DIR,
      {.gamesDir = NAKRULEN_RELATIVE_GAMES_DIR, .dataDir = NAKRULEN_RELATIVE_DATA_DIR}));
}

fs::path ExecutableDir(const char* argv0) {
  std::error_code error;
  const fs::path self = fs::read_symlink("/proc/self/exe", error);
  if (!error && self.is_absolute()) return self.parent_path();
  return ExecutableDirFromArgv0(argv0, std::getenv("PATH"));
}

fs::path ExecutableDirFromArgv0(const char* argv0, const char* path) {
  std::error_code error;
  if (argv0 == nullptr || *argv0 == '\0') return {};
  const std::string_view name(argv0);
  if (name.find('/') != std::string_view::npos) {
    const fs::path absolute = fs::absolute(fs::path(name), error);
    return error ? fs::path() : Clean(absolute).parent_path();
  }
  // A bare name came from PATH.
  if (path == nullptr) return {};
  std::string_view rest(path);
  while (true) {
    const size_t colon = rest.find(':');
    const fs::path folder(std::string(rest.substr(0, colon)));
    if (!folder.empty() && fs::is_regular_file(folder / name, error)) {
      const fs::path absolute = fs::absolute(folder, error);
      return error ? fs::path() : Clean(absolute);
    }
    if (colon == std::string_view::npos) break;
    rest.remove_prefix(colon + 1);
  }
  return {};
}

}  // namespace datadir
