// SPDX-License-Identifier: MIT
// Whether SDL decorates Wayland windows with libdecor, where the compositor draws no
// decorations of its own (Weston, GNOME's). libdecor draws them through a plugin; without
// one installed it draws none, and all it brings is SDL 2.26's fault that a destroyed
// window's libdecor frame stays alive with the window's freed data (window/compositor.h).
// So libdecor is used only where a plugin of it is found; there windows are hidden rather
// than destroyed until the end, while without it they are destroyed at once, and the
// compositor gives the focus back to the window under a closed dialog. SDL's own variable
// SDL_VIDEO_WAYLAND_ALLOW_LIBDECOR, when set, decides instead.
#include <SDL.h>
#include <dirent.h>
#include <dlfcn.h>
#include <link.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>

#include "platform/sdl/target.h"

namespace platform::sdl::target {

namespace {

// True when the folder holds a shared library (a plugin).
bool HoldsPlugin(const std::string& folder) {
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return false;
  bool found = false;
  while (const dirent* entry = readdir(dir)) {
    const size_t length = std::strlen(entry->d_name);
    if (length > 3 && std::strcmp(entry->d_name + length - 3, ".so") == 0) found = true;
  }
  closedir(dir);
  return found;
}

// The folders libdecor looks for its plugins in: LIBDECOR_PLUGIN_DIR's, else the one beside
// the library itself ("libdecor/plugins-1" in its folder); none where there is no libdecor.
std::string PluginFolders() {
  if (const char* folders = std::getenv("LIBDECOR_PLUGIN_DIR"); folders != nullptr)
    return folders;
  void* library = dlopen("libdecor-0.so.0", RTLD_LAZY | RTLD_LOCAL);
  if (library == nullptr) return {};
  char origin[PATH_MAX] = {};
  std::string folder;
  if (dlinfo(library, RTLD_DI_ORIGIN, origin) == 0)
    folder = std::string(origin) + "/libdecor/plugins-1";
  // Kept loaded: SDL loads it again on Wayland, and an unloaded library's allocations would
  // read as leaks in a leak-checking build.
  return folder;
}

}  // namespace

void ChooseWindowDecorations() {
  std::istringstream folders(PluginFolders());
  for (std::string folder; std::getline(folders, folder, ':');)
    if (!folder.empty() && HoldsPlugin(folder)) return;  // SDL's choice: libdecor if needed
  SDL_SetHintWithPriority(SDL_HINT_VIDEO_WAYLAND_ALLOW_LIBDECOR, "0", SDL_HINT_DEFAULT);
}

}  // namespace platform::sdl::target
