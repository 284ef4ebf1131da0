// nakrulen-replay: runs the game headless and deterministically on the memory platform,
// from a seed and an input script, and writes what every step did as JSON Lines; with
// --shot it also renders chosen frames through the real software renderer.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "app/app.h"
#include "app/cli/command_line.h"
#include "app/resources.h"
#include "audio/sound.h"
#include "input/input_script.h"
#include "platform/memory/memory_platform.h"
#include "tools/replay/headless_game.h"
#include "tools/replay/screenshots.h"
#include "tools/replay/trace.h"

namespace {

constexpr int kBadUse = cli::BadUseStatus;
constexpr int kGameEnded = 1;  // the game itself gave up (a start-up failure)
constexpr cli::Program kProgram{
    .name = "nakrulen-replay",
    .usage = "[--seed N] [--steps N] [--input FILE] [--dir DIR] [--trace FILE] [--draws] "
             "[--shot N:FILE.bmp]...",
    .description = "Runs the game headless and deterministically from a seed and an input "
                   "script, and\nwrites what every step did as JSON Lines; --shot renders "
                   "chosen frames.\n",
};

struct Shot {
  int64_t step;
  std::string file;
};

constexpr uint32_t kDefaultSeed = 1;
constexpr int64_t kDefaultSteps = 600;
constexpr int64_t kMostSteps = 0x7FFFFFFF;

struct Options {
  std::optional<uint32_t> seed;  // else the script's seed line's, else kDefaultSeed
  std::optional<int64_t> steps;  // else as many as a recorded game ran, else kDefaultSteps
  std::optional<std::string> input;
  std::optional<std::string> dir;
  std::optional<std::string> trace;
  bool draws = false;
  std::vector<Shot> shots;
};

// Ends the tool with one line on standard error (the names in it quoted printably).
[[noreturn]] void Fail(const std::string& message, int status = kBadUse) {
  std::fprintf(stderr, "nakrulen-replay: %s\n", cli::Printable(message).c_str());
  std::exit(status);
}

// "N:FILE.bmp", N from 1.
bool AddShot(std::string_view value, std::vector<Shot>& shots) {
  const size_t colon = value.find(':');
  uint64_t step = 0;
  if (colon == std::string_view::npos || colon + 1 >= value.size() ||
      !inputscript::ParseNumber(std::string(value.substr(0, colon)), kMostSteps, step) ||
      step < 1)
    return false;
  shots.push_back({static_cast<int64_t>(step), std::string(value.substr(colon + 1))});
  return true;
}

cli::Result ParseArguments(int argc, const char* const* argv, Options& options) {
  const cli::Option table[] = {
      cli::Number("--seed", "N", "the value handed to srand (default: the script's, or 1)", 0,
                  0xFFFFFFFF, [&](int64_t n) { options.seed = static_cast<uint32_t>(n); }),
      cli::Number("--steps", "N", "how many steps to run (default: the recording's, or 600)", 0,
                  kMostSteps, [&](int64_t n) { options.steps = n; }),
      cli::Text("--input", "FILE", "the input script; - reads standard input", "a file name",
                options.input),
      cli::Text("--dir", "DIR", "run in DIR, so resources come from DIR/res/", "a directory",
                options.dir),
      cli::Text("--trace", "FILE", "write the trace into FILE; - is standard output",
                "a file name", options.trace),
      cli::Flag("--draws", "include every draw of each step in the trace", options.draws),
      cli::Form("--shot", "N:FILE.bmp", "after step N, write the frame as a BMP (repeatable)",
                "STEP:FILE.bmp with a step from 1",
                [&](std::string_view value) { return AddShot(value, options.shots); }),
  };
  cli::Result result = cli::Parse(kProgram, table, argc, argv);
  if (result.outcome != cli::Outcome::Run) return result;
  for (const Shot& shot : options.shots) {
    if (options.trace && *options.trace != "-" && std::filesystem::path(shot.file) ==
                                                      std::filesystem::path(*options.trace))
      return cli::UsageError(cli::ShownName(kProgram, argc, argv),
                             cli::Printable("--shot " + shot.file + " is also the trace file"));
  }
  return result;
}

std::string ReadInput(const std::string& name) {
  std::string text;
  if (name == "-") {
    text.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
    if (std::cin.bad()) Fail("cannot read the input script from standard input");
    return text;
  }
  std::string error;
  if (!inputscript::ReadScriptFile(name, text, error))
    Fail("cannot read the input script " + name + ": " + error);
  return text;
}

// A path that stays right after the tool changes into --dir.
std::string Absolute(const std::string& path) {
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(path, error);
  return error ? path : absolute.string();
}

void CheckWritableFolder(const std::string& file) {
  std::filesystem::path folder = std::filesystem::path(file).parent_path();
  if (folder.empty()) folder = ".";
  std::error_code error;
  if (!std::filesystem::is_directory(folder, error) || access(folder.c_str(), W_OK) != 0)
    Fail("cannot write " + file + ": its folder does not exist or is not writable");
}

// The trace output, written as the steps run; removed again if it cannot be completed.
class TraceOutput {
 public:
  explicit TraceOutput(const std::optional<std::string>& name) {
    if (!name) return;
    if (*name == "-") {
      file_ = stdout;
      return;
    }
    name_ = Absolute(*name);
    file_ = std::fopen(name_.c_str(), "wb");
    if (file_ == nullptr) Fail("cannot write the trace " + *name + ": " + std::strerror(errno));
    owned_ = true;
  }
  bool enabled() const { return file_ != nullptr; }
  std::string shownName() const { return owned_ ? name_ : "on standard output"; }
  void Write(const std::string& text) {
    if (file_ != nullptr && std::fwrite(text.data(), 1, text.size(), file_) != text.size())
      Abandon("cannot write the trace " + shownName());
  }
  void Close() {
    if (file_ == nullptr) return;
    const bool flushed = std::fflush(file_) == 0 && std::ferror(file_) == 0;
    if (!flushed) Abandon("cannot write the trace " + shownName());
    if (owned_ && std::fclose(file_) != 0) {
      file_ = nullptr;
      Abandon("cannot write the trace " + shownName());
    }
    file_ = nullptr;
  }
  // Ends the tool with status 2, leaving no partial trace file behind.
  [[noreturn]] void Abandon(const std::string& message, int status = kBadUse) {
    if (owned_) {
      if (file_ != nullptr) std::fclose(file_);
      std::remove(name_.c_str());
    }
    Fail(message, status);
  }

 private:
  std::FILE* file_ = nullptr;
  std::string name_;
  bool owned_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  Options options;
  const cli::Result commandLine = ParseArguments(argc, argv, options);
  if (commandLine.outcome != cli::Outcome::Run) return cli::Emit(commandLine);

  inputscript::InputScript script;
  if (options.input) {
    std::string error;
    if (!inputscript::ParseInputScript(ReadInput(*options.input), script, error))
      Fail("input script " + (*options.input == "-" ? "on standard input" : *options.input) +
           ", " + error);
  }
  // A recorded game brings its seed and its length.
  const uint32_t seed = options.seed.value_or(script.seed.value_or(kDefaultSeed));
  const int64_t steps = options.steps.value_or(script.seed ? script.LastStep() : kDefaultSteps);
  if (!options.shots.empty() && !replay::ScreenshotsBuilt())
    Fail("this nakrulen-replay was built without SDL, which --shot needs");
  for (const Shot& shot : options.shots) {
    if (shot.step > steps)
      Fail("--shot " + std::to_string(shot.step) + " is after the last step (" +
           std::to_string(steps) + ")");
  }
  for (Shot& shot : options.shots) {
    shot.file = Absolute(shot.file);
    CheckWritableFolder(shot.file);
  }
  TraceOutput trace(options.trace);
  if (options.dir && chdir(options.dir->c_str()) != 0)
    trace.Abandon("cannot enter --dir " + *options.dir + ": " + std::strerror(errno));
  std::error_code error;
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
    screenshots = std::make_unique<replay::Screenshots>(memory.graphics);
    services.graphics = &screenshots->Graphics();
  }
  if (!replay::StartHeadlessGame(memory, services, seed, options.draws))
    trace.Abandon("the game's start-up ended early", kGameEnded);

  std::string line;
  line.reserve(1 << 16);
  if (trace.enabled()) {
    replay::AppendLoadedLine(line);
    trace.Write(line);
  }

  inputscript::KeySchedule keys(script.changes);
  for (int64_t step = 1; step <= steps; ++step) {
    replay::RunHeadlessStep(memory, keys.KeysFor(step));
    if (trace.enabled()) {
      line.clear();
      replay::AppendStepLine(line, step, replay::stepSounds, options.draws,
                             memory.graphics.Draws());
      trace.Write(line);
    }
    for (const Shot& shot : options.shots) {
      if (shot.step != step) continue;
      switch (screenshots->Write(shot.file)) {
        case replay::Screenshots::Outcome::Written:
          break;
        case replay::Screenshots::Outcome::NoFrame:
          trace.Abandon("cannot read the rendered frame of step " + std::to_string(step));
        case replay::Screenshots::Outcome::NotWritten:
          trace.Abandon("cannot write " + shot.file);
      }
    }
  }

  platform::Cursor().ShowCursor(true);
  Shutdown();
  platform::Uninstall();
  trace.Close();
  return 0;
}
