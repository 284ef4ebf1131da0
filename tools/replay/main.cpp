// SPDX-License-Identifier: MIT
// nakrulen-replay: runs the game headless and deterministically on the memory platform,
// from a seed and an input script, and writes what every step did as JSON Lines; with
// --shot it also renders chosen frames through the real software renderer.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "app/app.h"
#include "app/cli/command_line.h"
#include "app/datadir/data_dir.h"
#include "app/resources.h"
#include "app/state_hash.h"
#include "audio/sound.h"
#include "input/input_script.h"
#include "platform/bmp_writer.h"
#include "platform/memory/memory_platform.h"
#include "tools/replay/headless_game.h"
#include "tools/replay/output_file.h"
#include "tools/replay/screenshots.h"
#include "tools/replay/trace.h"

namespace {

// Also the default status of Fail and TraceOutput::Abandon, so an unreadable script or an
// unwritable output ends the tool with the same status as a wrong argument.
constexpr int kBadUse = cli::BadUseStatus;
constexpr int kGameEnded = 1;  // the game itself gave up (a start-up failure)
constexpr cli::Program kProgram{
    .name = "nakrulen-replay",
    .usage = "[--seed N] [--steps N] [--input FILE] [--dir DIR] [--trace FILE] [--draws] "
             "[--shot N:FILE.bmp]... [--ignore-checks]",
    .description = "Runs the game headless and deterministically from a seed and an input "
                   "script, and\nwrites what every step did as JSON Lines; --shot renders "
                   "chosen frames.\nA recording's check lines are compared as its steps run: "
                   "at the first that differs\nthe tool says so and ends with status 3.\n",
};

// file is as typed on the command line until main makes it absolute, which has to happen before
// the working directory changes.
struct Shot {
  int64_t step;
  std::string file;
};

constexpr uint32_t kDefaultSeed = 1;
constexpr int64_t kDefaultSteps = 600;
constexpr int64_t kMostSteps = inputscript::MaxStep;

// The optional members keep "not given" apart from a given zero: --seed 0 is seed 0, and --steps 0
// runs no step, where a missing option falls back.
struct Options {
  std::optional<uint32_t> seed;  // else the script's seed line's, else kDefaultSeed
  std::optional<int64_t> steps;  // else as many as a recorded game ran, else kDefaultSteps
  std::optional<std::string> input;
  std::optional<std::string> dir;
  std::optional<std::string> trace;
  bool draws = false;
  bool ignoreChecks = false;
  std::vector<Shot> shots;
};

// Ends the tool with one line on standard error (the names in it quoted printably).
[[noreturn]] void Fail(const std::string& message, int status = kBadUse) {
  std::fprintf(stderr, "nakrulen-replay: %s\n", cli::Printable(message).c_str());
  std::exit(status);
}

// "N:FILE.bmp", N from 1.
bool AddShot(std::string_view value, std::vector<Shot>& shots) {
  // The split is at the first colon, so the file name may contain more of them: "600:a:b.bmp" is
  // step 600 and the file "a:b.bmp". An empty name after the colon is refused.
  const size_t colon = value.find(':');
  uint64_t step = 0;
  if (colon == std::string_view::npos || colon + 1 >= value.size() ||
      !inputscript::ParseNumber(std::string(value.substr(0, colon)), kMostSteps, step) ||
      step < 1)
    return false;
  shots.push_back({static_cast<int64_t>(step), std::string(value.substr(colon + 1))});
  return true;
}

// The table's entries write straight into options while cli::Parse runs, so options may be partly
// filled when the result is not Run; main then emits the result and leaves options alone.
cli::Result ParseArguments(int argc, const char* const* argv, Options& options) {
  const cli::Option table[] = {
      cli::Number("--seed", "N", "the value handed to srand (default: the script's, or 1)", 0,
                  0xFFFFFFFF, [&](int64_t n) { options.seed = static_cast<uint32_t>(n); }),
      cli::Number("--steps", "N", "how many steps to run (default: the recording's, or 600)", 0,
                  kMostSteps, [&](int64_t n) { options.steps = n; }),
      cli::Text("--input", "FILE", "the input script; - reads standard input", "a file name",
                options.input),
      cli::Text("--dir", "DIR", "run in DIR, so resources come from DIR/res/ (default: the "
                "game's)", "a directory", options.dir),
      cli::Text("--trace", "FILE", "write the trace into FILE; - is standard output",
                "a file name", options.trace),
      cli::Flag("--draws", "include every draw of each step in the trace", options.draws),
      cli::Form("--shot", "N:FILE.bmp", "after step N, write the frame as a BMP (repeatable)",
                "STEP:FILE.bmp with a step from 1",
                [&](std::string_view value) { return AddShot(value, options.shots); }),
      cli::Flag("--ignore-checks", "play on where the recording's check lines differ",
                options.ignoreChecks),
  };
  cli::Result result = cli::Parse(kProgram, table, argc, argv);
  if (result.outcome != cli::Outcome::Run) return result;
  for (const Shot& shot : options.shots) {
    // A trace on standard output has no file to collide with. With a real one, the later of the
    // two outputs would replace the earlier.
    if (options.trace && *options.trace != "-" && std::filesystem::path(shot.file) ==
                                                      std::filesystem::path(*options.trace))
      return cli::UsageError(cli::ShownName(kProgram, argc, argv),
                             cli::Printable("--shot " + shot.file + " is also the trace file"));
  }
  return result;
}

// Returns only with the text read: Fail does not return. It runs before any change of directory,
// so a relative name counts from where the tool was started.
std::string ReadInput(const std::string& name) {
  std::string text, error;
  if (name == "-") {
    if (!inputscript::ReadScriptStream(stdin, text, error))
      Fail("cannot read the input script from standard input: " + error);
    return text;
  }
  if (!inputscript::ReadScriptFile(name, text, error))
    Fail("cannot read the input script " + name + ": " + error);
  return text;
}

// A path that stays right after the tool changes into --dir.
std::string Absolute(const std::string& path) {
  // Resolved against the current working directory, so this has to be called before the directory
  // changes. If that fails, the path is used as given.
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(path, error);
  return error ? path : absolute.string();
}

// Finds a hopeless output path before the game runs, not at the step whose frame would be written
// there. A bare file name has an empty parent path, which stands for the current folder.
void CheckWritableFolder(const std::string& file) {
  std::filesystem::path folder = std::filesystem::path(file).parent_path();
  if (folder.empty()) folder = ".";
  std::error_code error;
  if (!std::filesystem::is_directory(folder, error) || access(folder.c_str(), W_OK) != 0)
    Fail("cannot write " + file + ": its folder does not exist or is not writable");
}

// No output may overwrite the script the run reads.
void CheckNotTheInput(const Options& options) {
  // Standard input has no name to compare. For a file, SameFile also recognises another path or a
  // link that leads to it.
  if (!options.input || *options.input == "-") return;
  const auto check = [&](const std::string& option, const std::string& file) {
    if (replay::SameFile(file, *options.input))
      Fail(option + " " + file + " is the input script; write it elsewhere");
  };
  if (options.trace && *options.trace != "-") check("--trace", *options.trace);
  for (const Shot& shot : options.shots) check("--shot", shot.file);
}

// The trace output, written as the steps run (see output_file.h: a failed run leaves no
// trace behind, and a trace that was there before as it was).
class TraceOutput {
 public:
  // Without a name neither stdout_ nor file_ is set: enabled() is then false, and Close has
  // nothing to do. With a file name, an existing regular file keeps its content until Close
  // commits the new one.
  explicit TraceOutput(const std::optional<std::string>& name) {
    if (!name) return;
    if (*name == "-") {
      stdout_ = true;
      return;
    }
    name_ = Absolute(*name);
    std::string error;
    if (!file_.Open(name_, error)) Fail("cannot write the trace " + *name + ": " + error);
  }
  bool enabled() const { return stdout_ || file_.IsOpen(); }
  std::string shownName() const { return stdout_ ? "on standard output" : name_; }
  // Call it only while enabled(): with no output open file_.Write returns false, and the run would
  // end as a failed write.
  void Write(const std::string& text) {
    const bool written = stdout_ ? std::fwrite(text.data(), 1, text.size(), stdout) == text.size()
                                 : file_.Write(text.data(), text.size());
    if (!written) Abandon("cannot write the trace " + shownName());
  }
  void Close() {
    std::string error;
    // fwrite may only have filled the stream's buffer, so an error such as a full disk can first
    // show up at this flush.
    if (stdout_ && (std::fflush(stdout) != 0 || std::ferror(stdout) != 0))
      Abandon("cannot write the trace " + shownName());
    if (file_.IsOpen() && !file_.Commit(error))
      Abandon("cannot write the trace " + shownName() + ": " + error);
  }
  // Ends the tool with status 2 (or the one given), leaving no partial trace file behind.
  [[noreturn]] void Abandon(const std::string& message, int status = kBadUse) {
    // Fail leaves through std::exit, which does not run the destructors of main's local objects;
    // without this call the temporary file would stay on disk.
    file_.Abandon();
    Fail(message, status);
  }

 private:
  replay::OutputFile file_;
  std::string name_;
  bool stdout_ = false;
};

// The frame after a step, as a BMP file.
bool WriteShot(const std::string& file, const std::vector<uint32_t>& pixels, int width,
               int height, std::string& error) {
  const std::vector<uint8_t> bytes = platform::EncodeBmp24(pixels, width, height);
  replay::OutputFile output;
  // On the failing returns below, output's destructor removes the temporary file, so no
  // half-written picture is left under the chosen name.
  if (!output.Open(file, error)) return false;
  if (!bytes.empty() && output.Write(bytes.data(), bytes.size())) return output.Commit(error);
  // errno is read here, before output's destructor runs its own system calls and may change it. A
  // failed write that left errno at 0 is reported as EIO.
  error = bytes.empty() ? "no picture" : std::strerror(errno != 0 ? errno : EIO);
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  const cli::Result commandLine = ParseArguments(argc, argv, options);
  if (commandLine.outcome != cli::Outcome::Run) return cli::Emit(commandLine);

  // Done while relative names still count from the starting directory, and before any output is
  // opened.
  CheckNotTheInput(options);
  inputscript::InputScript script;
  if (options.input) {
    std::string error;
    if (!inputscript::ParseInputScript(ReadInput(*options.input), script, error))
      Fail("input script " + (*options.input == "-" ? "on standard input" : *options.input) +
           ", " + error);
  }
  // A recorded game brings its seed and its length.
  const uint32_t seed = options.seed.value_or(script.seed.value_or(kDefaultSeed));
  // The seed line is what marks a script as a recording. A script without one runs kDefaultSteps
  // steps, however far its key changes reach, unless --steps says otherwise.
  const int64_t steps = options.steps.value_or(script.seed ? script.LastStep() : kDefaultSteps);
  if (!options.shots.empty() && !replay::ScreenshotsBuilt())
    Fail("this nakrulen-replay was built without SDL, which --shot needs");
  // The loop below would never reach such a step, and the run would end well without the picture:
  // with 600 steps, --shot 601 is refused here.
  for (const Shot& shot : options.shots) {
    if (shot.step > steps)
      Fail("--shot " + std::to_string(shot.step) + " is after the last step (" +
           std::to_string(steps) + ")");
  }
  // Both done before the trace is opened, because Fail would not clean up its temporary file, and
  // before the change of directory, because relative names would then point elsewhere.
  for (Shot& shot : options.shots) {
    shot.file = Absolute(shot.file);
    CheckWritableFolder(shot.file);
  }
  // From here on, errors go through trace.Abandon rather than Fail, so that an unfinished trace
  // file is removed.
  TraceOutput trace(options.trace);
  std::error_code error;
  if (options.dir) {
    if (chdir(options.dir->c_str()) != 0)
      trace.Abandon("cannot enter --dir " + *options.dir + ": " + std::strerror(errno));
  } else {
    // The data the game would find: the working directory's res/, else the one of the build
    // tree or the installation the tool belongs to.
    const std::filesystem::path here = std::filesystem::current_path(error);
    const std::filesystem::path data = datadir::FindProgramDataDir(here, argv[0]);
    // A failed change of directory does not end the run; the check for res/ below then looks in
    // the directory the tool is still in, and a missing folder only brings a notice.
    if (!data.empty() && data != here) std::filesystem::current_path(data, error);
  }
  if (!std::filesystem::is_directory("res", error)) {
    std::fputs("nakrulen-replay: no res/ folder in the working directory; the sprite sheet and "
               "the sounds stay empty (use --dir)\n",
               stderr);
  }

  // The game's own start-up, on the memory platform; screenshots mirror its graphics.
  platform::memory::MemoryPlatform memory;
  platform::Platform services = memory.Services();
  std::unique_ptr<replay::Screenshots> screenshots;
  if (!options.shots.empty()) {
    // Declared after memory and so destroyed before it, as it is built on memory.graphics. It
    // exists only when at least one shot was asked for.
    screenshots = std::make_unique<replay::Screenshots>(memory.graphics);
    services.graphics = &screenshots->Graphics();
  }
  // On failure StartHeadlessGame has already uninstalled the platform, so only the trace is left
  // to clean up.
  if (!replay::StartHeadlessGame(memory, services, seed, options.draws))
    trace.Abandon("the game's start-up ended early", kGameEnded);

  std::string line;
  // One buffer of 65536 bytes serves the whole run: the loop clears and refills it for each traced
  // step.
  line.reserve(1 << 16);
  if (trace.enabled()) {
    // Written after the start-up and before step 1, so it comes ahead of the step lines.
    replay::AppendLoadedLine(line);
    trace.Write(line);
  }

  inputscript::KeySchedule keys(script.changes);
  StepChecks checks(script.checks);
  for (int64_t step = 1; step <= steps; ++step) {
    replay::RunHeadlessStep(memory, keys.KeysFor(step));
    // Checked before the step is traced: a step that differs gets no line, and a trace file is
    // dropped altogether. Lines already sent to standard output stay there.
    if (!options.ignoreChecks && !checks.Hold(step))
      trace.Abandon(OutOfStepMessage(step, script.recordedBy), OutOfStepStatus);
    if (trace.enabled()) {
      line.clear();
      // The draws are there to list only if StartHeadlessGame was told to keep them, so both calls
      // have to be given the same options.draws.
      replay::AppendStepLine(line, step, replay::stepSounds, options.draws,
                             memory.graphics.Draws());
      trace.Write(line);
    }
    // The whole list is searched on each step, so shots may be given in any order, and several may
    // name the same step with a different file each.
    for (const Shot& shot : options.shots) {
      if (shot.step != step) continue;
      std::vector<uint32_t> pixels;
      int width = 0, height = 0;
      // screenshots is not null here: a shot in the list means it was created above.
      if (!screenshots->Frame(pixels, width, height))
        trace.Abandon("cannot read the rendered frame of step " + std::to_string(step));
      std::string error;
      if (!WriteShot(shot.file, pixels, width, height, error))
        trace.Abandon("cannot write " + shot.file + ": " + error);
    }
  }

  // The cursor call and Shutdown come while the platform is still installed; Uninstall has to
  // follow them.
  platform::Cursor().ShowCursor(true);
  Shutdown();
  platform::Uninstall();
  // Left to the end, so that a regular trace file takes its final name only after a complete run.
  // Screenshots differ: those of earlier steps remain even if a later step fails.
  trace.Close();
  return 0;
}
