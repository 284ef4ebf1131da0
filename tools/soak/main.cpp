// SPDX-License-Identifier: MIT
// nakrulen-soak: plays the game for a long time from random input scripts and checks after
// every step that its state stays within what the game allows. It runs the game exactly as
// nakrulen-replay does (the same start-up on the memory platform, the same input scripts,
// the same seed handed to srand), so any script it writes replays there step for step; or
// it checks a trace that nakrulen-replay wrote (--check-trace).
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "app/app.h"
#include "app/cli/command_line.h"
#include "audio/sound.h"
#include "game/object_pool.h"
#include "platform/memory/memory_platform.h"
#include "scenes/play.h"
#include "scenes/sequencer.h"
#include "scenes/title.h"
#include "tools/replay/headless_game.h"
#include "input/input_script.h"
#include "tools/replay/trace.h"
#include "tools/soak/game_view.h"
#include "tools/soak/invariants.h"
#include "tools/soak/script_generator.h"
#include "tools/soak/trace_reader.h"

namespace {

// Returned when a check does not hold: a broken invariant, a malformed trace line, a start-up or
// shutdown that went wrong. Files and directories that cannot be used end the tool through Fail
// with kBadUse instead.
constexpr int kFailed = 1;
constexpr int kBadUse = cli::BadUseStatus;
// With the default 200000 steps no progress line appears; a run of 1000000 prints one at 250000,
// 500000 and 750000, and leaves its last step to the closing summary.
constexpr int64_t kProgressEvery = 250000;
constexpr cli::Program kProgram{
    .name = "nakrulen-soak",
    .usage = "[--seed N] [--steps N] [--dir DIR] [--script FILE [--no-run]]\n"
             "--check-trace FILE|-",
    .description = "Plays the game for a long time from a random input script and checks its "
                   "state\nafter every step; or checks a trace that nakrulen-replay wrote.\n",
};

// The optional members tell "not given" from any text the user passes, which the combination
// checks in ParseArguments rely on. The one seed feeds both the script generator and the game.
struct Options {
  uint32_t seed = 1;
  int64_t steps = 200000;
  std::optional<std::string> dir;
  std::optional<std::string> script;
  bool noRun = false;
  std::optional<std::string> checkTrace;
};

// Ends the tool with one line on standard error (the names in it quoted printably).
[[noreturn]] void Fail(const std::string& message) {
  std::fprintf(stderr, "nakrulen-soak: %s\n", cli::Printable(message).c_str());
  // std::exit runs no destructors of the callers' locals. RunSoak's calls to Fail all come before
  // the memory platform is made, so no started game is abandoned here.
  std::exit(kBadUse);
}

cli::Result ParseArguments(int argc, const char* const* argv, Options& options) {
  // The seed and step count have defaults, so their values cannot show whether they were given:
  // "--seed 1" leaves the options as they were. This flag lets --check-trace refuse them all the
  // same.
  bool seedOrSteps = false;
  const cli::Option table[] = {
      cli::Number("--seed", "N", "the seed of the input script and of the game (default 1)", 0,
                  0xFFFFFFFF,
                  [&](int64_t n) {
                    options.seed = static_cast<uint32_t>(n);
                    seedOrSteps = true;
                  }),
      cli::Number("--steps", "N", "how many steps to play (default 200000)", 1, 0x7FFFFFFF,
                  [&](int64_t n) {
                    options.steps = n;
                    seedOrSteps = true;
                  }),
      cli::Text("--dir", "DIR", "run in DIR, so resources come from DIR/res/", "a directory",
                options.dir),
      cli::Text("--script", "FILE", "write the generated input script into FILE too",
                "a file name", options.script),
      cli::Flag("--no-run", "only write the script (with --script)", options.noRun),
      cli::Text("--check-trace", "FILE", "check a trace instead; - reads standard input",
                "a file name", options.checkTrace),
  };
  cli::Result result = cli::Parse(kProgram, table, argc, argv);
  // Any other outcome goes back untouched, so the combination checks below judge only arguments
  // that parsed.
  if (result.outcome != cli::Outcome::Run) return result;
  const std::string shown = cli::ShownName(kProgram, argc, argv);
  if (options.checkTrace && (seedOrSteps || options.dir || options.script || options.noRun))
    return cli::UsageError(shown, "--check-trace takes no other option");
  if (options.noRun && !options.script)
    return cli::UsageError(shown, "--no-run needs --script FILE");
  return result;
}

void WriteScript(const std::string& name, const std::string& text) {
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out << text;
  // Closing before the test flushes the buffer, so a write that fails only then, as on a full
  // disk, is noticed. Stream errors stick, so the one test covers opening, writing and closing.
  out.close();
  if (!out) Fail("cannot write the script " + name + ": " + std::strerror(errno));
}

void ReportFailure(const std::string& failure) {
  std::fprintf(stderr, "nakrulen-soak: FAILED at %s\n", cli::Printable(failure).c_str());
}

// ---- Checking a trace -------------------------------------------------------------------

int CheckTrace(const std::string& name) {
  std::ifstream file;
  // The loop reads through this pointer, so standard input and a named file take the same path;
  // for "-" the file object stays unopened.
  std::istream* in = &std::cin;
  if (name != "-") {
    file.open(name, std::ios::binary);
    if (!file) Fail("cannot read the trace " + name + ": " + std::strerror(errno));
    in = &file;
  }
  // One checker and one view serve the whole trace: the figures add up over the lines, and
  // ReadTraceLine empties the view's lists before filling them again.
  soak::InvariantChecker checker;
  soak::StepView step;
  std::string line, error, failure;
  int64_t lineNumber = 0;
  bool loaded = false;
  while (std::getline(*in, line)) {
    ++lineNumber;
    const soak::TraceLine kind = soak::ReadTraceLine(line, step, error);
    const bool expected = loaded ? kind == soak::TraceLine::Step : kind == soak::TraceLine::Loaded;
    if (kind == soak::TraceLine::Bad || !expected) {
      ReportFailure("line " + std::to_string(lineNumber) + " of the trace: " +
                    (kind == soak::TraceLine::Bad ? error
                     : loaded                     ? std::string("a second start-up line")
                                                  : std::string("no start-up line first")));
      return kFailed;
    }
    loaded = true;
    if (kind == soak::TraceLine::Step && !checker.Check(step, failure)) {
      ReportFailure(failure);
      return kFailed;
    }
  }
  // getline ends the loop on a read error just as at the end of the input. Without this test a
  // trace cut off by such an error would pass as complete.
  if (in->bad()) Fail("cannot read the trace " + name);
  // Reached only when not a single line was read, since a wrong first line has already returned.
  if (!loaded) {
    ReportFailure("the trace is empty");
    return kFailed;
  }
  std::printf("nakrulen-soak: trace checked, %lld steps, no failure\n%s",
              static_cast<long long>(checker.figures().steps),
              soak::DescribeFigures(checker.figures()).c_str());
  return 0;
}

// ---- Running the game -------------------------------------------------------------------

int RunSoak(const Options& options) {
  soak::ScriptSummary summary;
  const std::string script = soak::GenerateScript(options.seed, options.steps, &summary);
  // Written before the game starts, so the script is on disk however the run ends, and before the
  // chdir below, so a relative name is taken from the directory the tool was started in.
  if (options.script) WriteScript(*options.script, script);
  std::printf("nakrulen-soak: seed %u, %lld steps: %lld key changes, %lld quiet stretches "
              "(%lld steps without fire or dash)\n",
              options.seed, static_cast<long long>(options.steps),
              static_cast<long long>(summary.changes),
              static_cast<long long>(summary.quietStretches),
              static_cast<long long>(summary.quietSteps));
  if (options.noRun) return 0;

  inputscript::InputScript parsed;
  std::string error;
  // The script goes through its text form and the parser rather than straight from the generator,
  // so a disagreement between the two about the format shows here.
  if (!inputscript::ParseInputScript(script, parsed, error)) {
    ReportFailure("the generated script does not parse: " + error);
    return kFailed;
  }
  // Must come before start-up, because the game looks for res/ in the working directory.
  if (options.dir && chdir(options.dir->c_str()) != 0)
    Fail("cannot enter --dir " + *options.dir + ": " + std::strerror(errno));
  // The error_code overload reports trouble without throwing; a missing folder only earns a note
  // and the run goes on.
  std::error_code folderError;
  if (!std::filesystem::is_directory("res", folderError))
    std::fputs("nakrulen-soak: no res/ folder in the working directory; the sprite sheet and "
               "the sounds stay empty (use --dir)\n",
               stderr);

  // Start-up as nakrulen-replay's: the game's own, on the memory platform.
  platform::memory::MemoryPlatform memory;
  if (!replay::StartHeadlessGame(memory, memory.Services(), options.seed, false)) {
    ReportFailure("start-up: the game's start-up ended early");
    return kFailed;
  }

  const auto start = std::chrono::steady_clock::now();
  inputscript::KeySchedule keys(parsed.changes);
  soak::InvariantChecker checker;
  soak::StepView view;
  std::string failure;
  int status = 0;
  for (int64_t step = 1; step <= options.steps; ++step) {
    replay::RunHeadlessStep(memory, keys.KeysFor(step));
    // The view is taken after the step has run, so the checker judges the state the step left
    // behind, under the same step number the script uses.
    soak::ViewGame(step, view);
    if (!checker.Check(view, failure)) {
      ReportFailure(failure);
      std::string line;
      // Made while the game still stands in the failed state, as Shutdown follows the loop.
      replay::AppendStepLine(line, step, replay::stepSounds, false, {});
      // A step with many objects gives a very long line. The cut drops the line's own ending, so
      // the added text brings a newline.
      if (line.size() > 4000) line = line.substr(0, 4000) + "...\n";
      std::fprintf(stderr, "the step's trace line: %s", line.c_str());
      // The two step counts differ on purpose. For a failure at step 1234 of 200000, the first
      // command uses 200000 to write this run's script again, and the second stops at 1234, so its
      // trace ends with the failing step.
      std::fprintf(stderr,
                   "to replay it: nakrulen-soak --seed %u --steps %lld --script soak.txt "
                   "--no-run && nakrulen-replay --seed %u --steps %lld --input soak.txt "
                   "--trace -\n",
                   options.seed, static_cast<long long>(options.steps), options.seed,
                   static_cast<long long>(step));
      status = kFailed;
      // Leaves the loop rather than the function, so the game is still shut down and the figures
      // printed.
      break;
    }
    if (step % kProgressEvery == 0 && step < options.steps) {
      std::printf("  ... step %lld\n", static_cast<long long>(step));
      // Output to a pipe or file is buffered, so without the flush progress would show late.
      std::fflush(stdout);
    }
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

  // The cursor is reached through the installed platform, so Uninstall comes last.
  platform::Cursor().ShowCursor(true);
  Shutdown();
  platform::Uninstall();
  // The memory platform is a local object and can still be read after Uninstall. An error here
  // fails the run even when every step passed; only the first is shown.
  if (!memory.Errors().empty()) {
    ReportFailure("shutdown: " + memory.Errors().front());
    status = kFailed;
  }
  // The count is the checker's, not the number asked for, since a failure cuts the run short.
  std::printf("nakrulen-soak: %lld steps in %.1f s, %s\n%s",
              static_cast<long long>(checker.figures().steps), seconds,
              status == 0 ? "no failure" : "FAILED",
              soak::DescribeFigures(checker.figures()).c_str());
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  const cli::Result commandLine = ParseArguments(argc, argv, options);
  if (commandLine.outcome != cli::Outcome::Run) return cli::Emit(commandLine);
  if (options.checkTrace) return CheckTrace(*options.checkTrace);
  return RunSoak(options);
}
