#include "app/datadir/data_dir.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>
#include <system_error>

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

bool HoldsRes(const fs::path& folder) {
  std::error_code error;
  return fs::is_directory(folder / "res", error);
}

}  // namespace

std::vector<fs::path> Candidates(const fs::path& workingDir, const fs::path& executableDir,
                                 const fs::path& installedDataDir) {
  std::vector<fs::path> list;
  AddCandidate(list, workingDir);
  if (!executableDir.empty()) {
    const fs::path exe = Clean(executableDir);
    const fs::path parent = exe.has_relative_path() ? exe.parent_path() : fs::path();
    AddCandidate(list, exe);
    AddCandidate(list, parent);
    if (!parent.empty()) AddCandidate(list, parent / "share" / "nakrulen");
  }
  AddCandidate(list, installedDataDir);
  return list;
}

fs::path FindDataDir(const std::vector<fs::path>& candidates) {
  for (const fs::path& folder : candidates)
    if (HoldsRes(folder)) return folder;
  return {};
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
