// The game's program entry: the real platform over SDL, then the game's own entry point.
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "app/app.h"
#include "platform/sdl/sdl_platform.h"

int main(int, char**) {
  std::error_code error;
  if (!std::filesystem::is_directory("res", error)) {
    std::fputs(
        "nakrulen: no res/ folder in the working directory; start the game from its folder\n",
        stderr);
  }
  std::unique_ptr<platform::Platform> sdlPlatform = platform::sdl::CreatePlatform();
  platform::Install(sdlPlatform.get());
  const int exitCode = WinMain(1, 0, "", 1);
  platform::Install(nullptr);
  sdlPlatform.reset();
  return exitCode;
}
