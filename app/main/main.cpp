// The game's program entry: the real platform over SDL, then the game's own entry point.
#include <cstdio>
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
// The data file that tells the folder of the game's data: the sprite sheet.
#ifndef NAKRULEN_SPRITE_SHEET
#define NAKRULEN_SPRITE_SHEET "res/image.bmp"
#endif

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
  const std::filesystem::path dataDir = datadir::FindDataDir(
      datadir::Candidates(
          workingDir, datadir::ExecutableDir(argv[0]), NAKRULEN_DATA_DIR,
          {.gamesDir = NAKRULEN_RELATIVE_GAMES_DIR, .dataDir = NAKRULEN_RELATIVE_DATA_DIR}),
      NAKRULEN_SPRITE_SHEET);
  if (dataDir.empty()) {
    std::fprintf(stderr,
                 "nakrulen: no %s in the working directory, nor where the game is installed; "
                 "start the game from its folder\n",
                 NAKRULEN_SPRITE_SHEET);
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
    return RunProgram(argc, argv);
  } catch (const std::bad_alloc&) {
    // Before the platform is there to show a box, or after it has gone.
    std::fprintf(stderr, "nakrulen: Error: %s\n", kOutOfMemoryText);
    return 1;
  }
}
