// SPDX-License-Identifier: MIT
// Recording and playing back demos through the key state hook of the input poll.
#include "app/demo.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>

#include "app/cli/command_line.h"
#include "app/state_hash.h"
#include "input/input.h"
#include "input/input_script.h"
#include "platform/platform.h"
#include "platform/printable.h"
#include "platform/write_through_file.h"

namespace {

enum class DemoMode { None, Record, Play };
DemoMode demoMode = DemoMode::None;

// The recording's file: every line goes straight through to it as it is written, so a game
// killed at any moment leaves every line but the one being written.
platform::WriteThroughFile recordingFile;

// A recording never grows past what the reader takes (tests set a smaller size).
size_t recordingBytes = inputscript::MaxScriptBytes;
// How far lines go before the limit stops the recording: the room after it is kept for the
// line that ends a recording stopped there.
size_t RecordingLimit() { return recordingBytes - inputscript::MaxKeyLine; }

// What the recording has written. Its line buffer is ours, so writing a line while playing
// allocates nothing.
struct Recording {
  std::string name;
  int64_t steps = 0;     // steps run so far
  int64_t lastLine = 0;  // the step of the last line written
  int64_t lastCheck = 0; // the step of the last check line written
  inputscript::KeyState held{};  // what the last line holds
  bool paused = false;   // the pause has been noted
  size_t written = 0;    // bytes in the file
  bool stopped = false;  // a write failed or the limit was reached: nothing more is written
  char line[inputscript::MaxKeyLine + 1] = {};
  bool operator==(const Recording&) const = default;
};
Recording recording;

struct Playback {
  inputscript::InputScript script;
  std::optional<inputscript::KeySchedule> schedule;
  std::optional<StepChecks> checks;
  int64_t steps = 0;  // steps run so far
};
Playback playback;

void ForgetPlayback() {
  playback.checks.reset();
  playback.schedule.reset();
  playback.script = {};
  playback.steps = 0;
}

// A recording's trouble, said as it happens; the game goes on without the recording and
// ends with status 1.
void Stop(const std::string& reason) {
  recording.stopped = true;
  recordingFile.Close();
  std::fprintf(stderr, "nakrulen: %s\n", platform::Printable(reason).c_str());
  std::fflush(stderr);
}

void Write(const char* text, size_t length) {
  if (!recordingFile.IsOpen() || recording.stopped) return;
  int error = 0;
  if (!recordingFile.Write(text, length, error)) {
    Stop("cannot write the recording " + recording.name + ": " + std::strerror(error) +
         "; the game goes on, not recorded from step " + std::to_string(recording.steps));
    return;
  }
  recording.written += length;
}

void StopAtLimit(int64_t step) {
  const std::string size = recordingBytes % (1 << 20) == 0
                               ? std::to_string(recordingBytes >> 20) + " MiB"
                               : std::to_string(recordingBytes) + " bytes";
  Stop("the recording " + recording.name + " stops at step " + std::to_string(step) +
       ": it has reached " + size + ", the most a demo may hold; the game goes on, not recorded");
}

// A line of keys. Where it passes the limit it goes into the room kept at the end, and the
// recording ends with it; the line that ends the recording (final) always has that room.
void WriteKeys(int64_t step, const inputscript::KeyState& keys, bool final = false) {
  const size_t length = inputscript::WriteKeyLine(step, keys, recording.line);
  const bool fits = final || recording.written + length <= RecordingLimit();
  Write(recording.line, length);
  recording.lastLine = step;
  recording.held = keys;
  if (!fits && !recording.stopped) StopAtLimit(step);
}

// The line that says how many steps ran, unless the last change already did.
void WriteLastStep() {
  if (recording.steps > recording.lastLine) WriteKeys(recording.steps, recording.held, true);
}

// A line that is no step (the seed, a pause): where it would leave no room for the last
// step's line, the recording ends there instead.
void WriteNote(const char* text, size_t length) {
  if (recording.written + length <= RecordingLimit()) return Write(text, length);
  WriteLastStep();
  if (!recording.stopped) StopAtLimit(recording.steps);
}

// Each poll's keys: a line when they differ from what the last line holds (before the
// first line nothing is held). The last step a script can name ends the recording.
void RecordKeys(uint8_t keys[256]) {
  if (recording.steps == inputscript::MaxStep) {
    if (recording.stopped) return;
    WriteLastStep();
    if (!recording.stopped)
      Stop("the recording " + recording.name + " stops at step " +
           std::to_string(inputscript::MaxStep) + ", the last a demo may hold");
    return;
  }
  ++recording.steps;
  recording.paused = false;
  inputscript::KeyState state;
  std::memcpy(state.data(), keys, state.size());
  if (!inputscript::SameKeys(state, recording.held)) WriteKeys(recording.steps, state);
}

// After every CheckInterval steps the hash of the game's state, which playback compares.
void RecordCheck() {
  if (recording.stopped || recording.steps % inputscript::CheckInterval != 0 ||
      recording.steps == recording.lastCheck)
    return;
  recording.lastCheck = recording.steps;
  WriteNote(recording.line, inputscript::WriteCheckLine(recording.steps, GameStateHash(),
                                                        recording.line));
}

// After a played step: false, said on one line, when it is not the step the recording made.
bool PlayedStepHolds() {
  if (playback.checks->Hold(playback.steps)) return true;
  std::fprintf(stderr, "nakrulen: %s\n",
               platform::Printable(OutOfStepMessage(playback.steps, playback.script.recordedBy))
                   .c_str());
  std::fflush(stderr);
  return false;
}

void PlayKeys(uint8_t keys[256]) {
  ++playback.steps;
  const inputscript::KeyState& state = playback.schedule->KeysFor(playback.steps);
  std::memcpy(keys, state.data(), state.size());
}

bool StartRecording(const std::string& name, std::string& error) {
  recordingFile.Close();
  recording = {};
  int reason = 0;
  if (!recordingFile.Create(name.c_str(), reason)) {
    error = "cannot create the recording " + name + ": " + std::strerror(reason);
    return false;
  }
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
  playback.checks.emplace(playback.script.checks);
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
    char line[32];
    WriteNote(line, static_cast<size_t>(std::snprintf(line, sizeof line, "# seed: %u\n", drawn)));
    WriteNote(recording.line, inputscript::WriteVersionLine(cli::Version(), inputscript::DemoFormat,
                                                            recording.line));
  }
  return drawn;
}

bool DemoStepRan() {
  if (demoMode == DemoMode::Record) RecordCheck();
  if (demoMode != DemoMode::Play) return true;
  if (!PlayedStepHolds()) {
    platform::Windows().PostQuitMessage(OutOfStepStatus);
    return false;
  }
  if (playback.steps < playback.script.LastStep()) return true;
  platform::Windows().PostQuitMessage(0);
  return false;
}

void DemoPaused() {
  if (demoMode != DemoMode::Record || recording.paused) return;
  recording.paused = true;
  char line[96];
  WriteNote(line, static_cast<size_t>(std::snprintf(line, sizeof line,
                                                    "# paused after step %lld (the game was "
                                                    "in the background)\n",
                                                    static_cast<long long>(recording.steps))));
}

bool FinishDemo(std::string& error) {
  const DemoMode mode = demoMode;
  demoMode = DemoMode::None;
  keyStateHook = nullptr;
  error.clear();
  if (mode == DemoMode::Play) ForgetPlayback();
  if (mode != DemoMode::Record) return true;
  if (recording.stopped) return false;  // said when it happened
  WriteLastStep();
  if (recording.stopped) return false;
  // A file whose folder was removed meanwhile took every line, and is gone with it.
  const bool named = recordingFile.NamedBy(recording.name.c_str());
  int reason = 0;
  if (!recordingFile.Close(reason)) {
    error = "cannot write the recording " + recording.name + ": " + std::strerror(reason);
    return false;
  }
  if (named) return true;
  error = "the recording " + recording.name +
          " is gone: the file or its folder was removed while the game ran";
  return false;
}

void SetRecordingLimit(size_t bytes) { recordingBytes = bytes; }

void ResetDemoState() {
  recordingBytes = inputscript::MaxScriptBytes;
  recordingFile.Close();
  recording = {};
  ForgetPlayback();
  demoMode = DemoMode::None;
}

bool DemoStateAtStart() {
  static const Recording fresh;
  return demoMode == DemoMode::None && recordingBytes == inputscript::MaxScriptBytes &&
         !recordingFile.IsOpen() && recording == fresh && !playback.schedule && !playback.checks &&
         !playback.script.seed && playback.script.changes.empty() && playback.steps == 0;
}
