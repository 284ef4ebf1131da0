// SPDX-License-Identifier: MIT
// The game's program entry: the real platform over SDL, then the game's own entry point.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <system_error>

#include "app/app.h"
#include "app/datadir/data_dir.h"
#include "app/demo.h"
#include "app/frame_stats.h"
#include "app/options.h"
#include "app/out_of_memory.h"
#include "app/resources.h"
#include "app/window_scale.h"
#include "platform/sdl/sdl_platform.h"

namespace {

int RunProgram(int argc, char** argv) {
  const CommandLineResult commandLine = ParseCommandLine(argc, argv, gameOptions);
  if (commandLine.outcome != CommandLineOutcome::Run) return cli::Emit(commandLine);
  // The game opens "res/..." from the working directory: start in the folder that has its
  // data.
  std::error_code error;
  const std::filesystem::path workingDir = std::filesystem::current_path(error);
  // Files named on the command line stay those of the folder the game was started in.
  for (std::string* file : {&gameOptions.recordFile, &gameOptions.playDemoFile})
    if (!file->empty()) *file = (workingDir / *file).string();
  // A recording that cannot be created, or a demo that cannot be played, ends the game
  // before any window opens.
  std::string demoError;
  if (!StartDemo(gameOptions, demoError)) {
    std::fprintf(stderr, "nakrulen: %s\n", cli::Printable(demoError).c_str());
    return cli::BadUseStatus;
  }
  const std::filesystem::path dataDir = datadir::FindProgramDataDir(workingDir, argv[0]);
  if (dataDir.empty()) {
    std::fprintf(stderr,
                 "nakrulen: no %s in the working directory, nor where the game is installed; "
                 "start the game from its folder\n",
                 datadir::ProgramDataFile());
  } else if (dataDir != workingDir) {
    std::filesystem::current_path(dataDir, error);
  }
  std::unique_ptr<platform::sdl::SdlPlatform> sdlPlatform =
      platform::sdl::CreatePlatform({.programName = "nakrulen",
                                     .rendererVariable = "NAKRULEN_RENDERER",
                                     .integerScale = gameOptions.integerScale,
                                     .iconFiles = {{ProgramIconId, "res/icon-32.bmp"}}});
  platform::Install(sdlPlatform->Services());
  if (gameOptions.scale != 1) {
    const WindowScaleChoice choice = ChooseWindowScale(
        gameOptions.scale, platform::Windows().GetDesktopRect(), ScaledWindowFrame(1));
    if (!choice.message.empty()) std::fprintf(stderr, "%s\n", choice.message.c_str());
    gameOptions.scale = choice.scale;
  }
  int exitCode = RunWinMain();
  if (!FinishDemo(demoError)) {
    if (!demoError.empty())
      std::fprintf(stderr, "nakrulen: %s\n", cli::Printable(demoError).c_str());
    exitCode = 1;
  }
  if (gameOptions.frameStats) {
    std::fprintf(stderr, "%s\n", FrameStatsLine(FrameStatsNow()).c_str());
    std::fflush(stderr);
  }
  platform::Uninstall();
  sdlPlatform.reset();
  return exitCode;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    // Said with exit, not returned: in the browser a main that has slept (yielded to the page)
    // returns into nothing, and the page would be told status 0 whatever it was.
    std::exit(RunProgram(argc, argv));
  } catch (const std::bad_alloc&) {
    // Before the platform is there to show a box, or after it has gone.
    std::fprintf(stderr, "nakrulen: Error: %s\n", kOutOfMemoryText);
    return 1;
  }
}
