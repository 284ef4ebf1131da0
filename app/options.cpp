// SPDX-License-Identifier: MIT
// The game's command line: its table of options, each with its value and help line.
#include "app/options.h"

#include <string_view>

// RunProgram adjusts this after parsing: file names are joined to the starting folder, and the
// scale may be replaced by the one ChooseWindowScale picks.
GameOptions gameOptions;

namespace {

constexpr cli::Program kProgram{
    .name = "nakrulen",
    .usage = "[OPTION]...",
    .description = "Steer a submarine and torpedo the piranhas. Without options the game runs "
                   "as it\nalways has; each option adds one thing.\n",
};

}  // namespace

CommandLineResult ParseCommandLine(int argc, const char* const* argv, GameOptions& options) {
  // Parsing fills this local copy, so a failure halfway cannot leave the caller's options partly
  // changed.
  GameOptions parsed;
  bool window = false, fullScreen = false;
  // The entries write into the locals above, which therefore have to outlive the call to
  // cli::Parse.
  const cli::Option table[] = {
      cli::Flag("--window", "start in the window without asking for the screen mode", window),
      cli::Flag("--fullscreen", "start in full screen without asking for the screen mode",
                fullScreen),
      cli::Flag("--low-cpu", "rest between steps instead of polling (far less CPU)",
                parsed.lowCpu),
      cli::Flag("--frame-stats", "at exit, print step and CPU figures on standard error",
                parsed.frameStats),
      cli::Number("--scale", "N", "a window N times as large (N = 1 to 4)", parsed.scale),
      cli::Flag("--integer-scale", "enlarge by whole numbers only (wider borders)",
                parsed.integerScale),
      cli::Text("--record", "FILE", "record the game (its seed and keys) into FILE",
                "a file name", parsed.recordFile),
      cli::Text("--play-demo", "FILE", "play back a game recorded with --record", "a file name",
                parsed.playDemoFile),
  };
  CommandLineResult result = cli::Parse(kProgram, table, argc, argv);
  if (result.outcome != CommandLineOutcome::Run) return result;
  const std::string shown = cli::ShownName(kProgram, argc, argv);
  // Pairs that exclude each other are checked here because the table describes each option by
  // itself.
  if (!parsed.recordFile.empty() && !parsed.playDemoFile.empty())
    return cli::UsageError(shown, "--record and --play-demo cannot be used together");
  if (window && fullScreen)
    return cli::UsageError(shown, "--window and --fullscreen cannot be used together");
  // With neither flag displayMode stays empty, which makes StartUp show the dialog; 0 is a real
  // choice, full screen, and not a missing value.
  if (window) parsed.displayMode = 1;
  if (fullScreen) parsed.displayMode = 0;
  // The only write to the caller's options, after each early return.
  options = parsed;
  return result;
}
