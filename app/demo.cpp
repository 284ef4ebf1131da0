// Recording and playing back demos through the key state hook of the input poll.
#include "app/demo.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>

#include "input/input.h"
#include "input/input_script.h"
#include "platform/platform.h"

namespace {

enum class DemoMode { None, Record, Play };
DemoMode demoMode = DemoMode::None;

// The recording. Its file buffer is ours, so writing a line while playing allocates nothing.
struct Recording {
  std::FILE* file = nullptr;
  std::string name;
  int64_t steps = 0;     // steps run so far
  int64_t lastLine = 0;  // the step of the last line written
  inputscript::KeyState held{};  // what the last line holds
  bool paused = false;   // the pause has been noted
  int writeError = 0;    // errno of the first failed write
  char line[inputscript::MaxKeyLine + 1] = {};
  char buffer[8192] = {};
  bool operator==(const Recording&) const = default;
};
Recording recording;

struct Playback {
  inputscript::InputScript script;
  std::optional<inputscript::KeySchedule> schedule;
  int64_t steps = 0;  // steps run so far
};
Playback playback;

void ForgetPlayback() {
  playback.schedule.reset();
  playback.script = {};
  playback.steps = 0;
}

void CloseRecording() {
  if (recording.file != nullptr) std::fclose(recording.file);
  recording.file = nullptr;
}

void Write(const char* text, size_t length) {
  if (recording.file == nullptr || recording.writeError != 0) return;
  if (std::fwrite(text, 1, length, recording.file) != length)
    recording.writeError = errno != 0 ? errno : EIO;
}

void Flush() {
  if (recording.file == nullptr || recording.writeError != 0) return;
  if (std::fflush(recording.file) != 0) recording.writeError = errno != 0 ? errno : EIO;
}

void WriteKeys(int64_t step, const inputscript::KeyState& keys) {
  Write(recording.line, inputscript::WriteKeyLine(step, keys, recording.line));
  recording.lastLine = step;
  recording.held = keys;
}

// Each poll's keys: a line when they differ from what the last line holds (before the
// first line nothing is held).
void RecordKeys(uint8_t keys[256]) {
  ++recording.steps;
  recording.paused = false;
  inputscript::KeyState state;
  std::memcpy(state.data(), keys, state.size());
  if (!inputscript::SameKeys(state, recording.held)) WriteKeys(recording.steps, state);
}

void PlayKeys(uint8_t keys[256]) {
  ++playback.steps;
  const inputscript::KeyState& state = playback.schedule->KeysFor(playback.steps);
  std::memcpy(keys, state.data(), state.size());
}

bool StartRecording(const std::string& name, std::string& error) {
  CloseRecording();
  recording = {};
  recording.file = std::fopen(name.c_str(), "w");
  if (recording.file == nullptr) {
    error = "cannot create the recording " + name + ": " + std::strerror(errno);
    return false;
  }
  std::setvbuf(recording.file, recording.buffer, _IOFBF, sizeof recording.buffer);
  recording.name = name;
  demoMode = DemoMode::Record;
  keyStateHook = RecordKeys;
  return true;
}

bool StartPlayback(const std::string& name, std::string& error) {
  ForgetPlayback();
  std::string text, reason;
  if (!inputscript::ReadScriptFile(name, text, reason)) {
    error = "cannot read the demo " + name + ": " + reason;
    return false;
  }
  if (!inputscript::ParseInputScript(text, playback.script, reason)) {
    error = "the demo " + name + " is not an input script: " + reason;
    return false;
  }
  if (!playback.script.seed) {
    error = "the demo " + name +
            " is not a recorded game: line 1: no \"# seed: N\" line (record one with --record)";
    return false;
  }
  if (playback.script.changes.empty()) {
    error = "the demo " + name + " has no step after its seed line";
    return false;
  }
  playback.schedule.emplace(playback.script.changes);
  demoMode = DemoMode::Play;
  keyStateHook = PlayKeys;
  return true;
}

}  // namespace

bool StartDemo(const GameOptions& options, std::string& error) {
  demoMode = DemoMode::None;
  keyStateHook = nullptr;
  if (!options.recordFile.empty()) return StartRecording(options.recordFile, error);
  if (!options.playDemoFile.empty()) return StartPlayback(options.playDemoFile, error);
  return true;
}

uint32_t DemoSeed(uint32_t drawn) {
  if (demoMode == DemoMode::Play) return *playback.script.seed;
  if (demoMode == DemoMode::Record) {
    // Flushed at once: whatever happens later, the file says which game it is.
    char line[32];
    Write(line, static_cast<size_t>(std::snprintf(line, sizeof line, "# seed: %u\n", drawn)));
    Flush();
  }
  return drawn;
}

bool DemoStepRan() {
  if (demoMode != DemoMode::Play || playback.steps < playback.script.LastStep()) return true;
  platform::Windows().PostQuitMessage(0);
  return false;
}

void DemoPaused() {
  if (demoMode != DemoMode::Record || recording.paused) return;
  recording.paused = true;
  char line[96];
  Write(line, static_cast<size_t>(std::snprintf(line, sizeof line,
                                                "# paused after step %lld (the game was in "
                                                "the background)\n",
                                                static_cast<long long>(recording.steps))));
  Flush();
}

bool FinishDemo(std::string& error) {
  const DemoMode mode = demoMode;
  demoMode = DemoMode::None;
  keyStateHook = nullptr;
  if (mode == DemoMode::Play) ForgetPlayback();
  if (mode != DemoMode::Record) return true;
  // The last line tells how many steps ran, unless the last change already did.
  if (recording.steps > recording.lastLine) WriteKeys(recording.steps, recording.held);
  Flush();
  if (std::fclose(recording.file) != 0 && recording.writeError == 0)
    recording.writeError = errno != 0 ? errno : EIO;
  recording.file = nullptr;
  if (recording.writeError == 0) return true;
  error = "cannot write the recording " + recording.name + ": " +
          std::strerror(recording.writeError);
  return false;
}

void ResetDemoState() {
  CloseRecording();
  recording = {};
  ForgetPlayback();
  demoMode = DemoMode::None;
}

bool DemoStateAtStart() {
  static const Recording fresh;
  return demoMode == DemoMode::None && recording == fresh && !playback.schedule &&
         !playback.script.seed && playback.script.changes.empty() && playback.steps == 0;
}
