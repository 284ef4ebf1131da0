// SPDX-License-Identifier: MIT
// What every service of the memory platform shares: the call log, its failure rules, the
// misuse errors, and whether calls are recorded. MemoryPlatform is one; each service and
// each object it hands out logs through it.
//
// ---- The call log ------------------------------------------------------------------------
// Every call of the interface (every service's and every object's) appends one line to Log(),
// in call order: the call's name, then its arguments separated by single spaces. Numbers are
// decimal unless shown as 0x (lower-case hex); texts are quoted as raw bytes (Shift-JIS stays
// Shift-JIS); flags 0/1 are bools. Where one name belongs to several objects, the first
// argument names the object kind (Release, SetCooperativeLevel). Each service's header lists
// its lines (window/, dialog/, clock/, cursor/, com/, graphics/, input/, sound/); the Release
// lines of all objects are:
//
//   Release Direct3D|Device|Sprite|DirectInput|Keyboard|SoundDevice|Performance|Loader
//   Release Texture <id>   Release Font <handle it was made from>   Release Buffer <id>
//
// Ids: textures, sound buffers and fonts count from 0 (textures, buffers) or 1 (font
// handles) in creation order, so the sprite sheet, the first texture made, is texture 0.
// Window handles count from 1, dialog handles from 0x1001.
//
// Misuse the real services would punish (a call on a released object, a second Release,
// deleting an unknown font handle, ending a dialog that is not running) is not logged as a
// call but added to Errors(); a sound test ends with EXPECT_TRUE(mem.Errors().empty()).
//
// ---- Failure injection -------------------------------------------------------------------
// Fail(rule, result, times) makes the next `times` calls whose log line matches the rule
// fail (times -1: every one). A rule matches a line that equals it or starts with it followed
// by a space: "BeginScene", "CreateDevice Hardware 0x40", "CreateDevice Hardware" (both
// vertex processing variants), "Lock 2" (buffer 2's locks). Rules are consulted in the order
// they were given; the first live match is used up. A failing call does none of its work:
// calls with a Result (or intptr_t) return `result`; DialogBox returns it too; bool calls
// return false; handle and pointer factories return 0 / null (out-pointers set to null);
// calls with no result do nothing (Release always releases). Pure queries (TimeMs,
// CalendarTime, GetDesktopRect, AdjustWindowRect, GetClientRect, ClientToScreen,
// GetCursorPos, ShowCursor, PeekMessage's "none", WaitMessage) cannot fail.
//
// ---- Recording ---------------------------------------------------------------------------
// SetRecording(false) stops the call log, the draw records and the play log; the calls keep
// their effects (states, counters, clock). With recording off and no failure rules, no call
// allocates. SetLogging(false) stops the call log only (the replay tool keeps draws and plays).
#pragma once

#include <cstdarg>
#include <string>
#include <vector>

#include "platform/types.h"

namespace platform::memory {

// A text argument as the log shows it (a null text is empty).
inline std::string Quoted(const char* text) { return text != nullptr ? text : ""; }

constexpr int Forever = -1;  // Fail's times: every matching call

class CallLog {
 public:
  CallLog() = default;
  CallLog(const CallLog&) = delete;
  CallLog& operator=(const CallLog&) = delete;

  // -- The log
  const std::vector<std::string>& Log() const { return log_; }
  void ClearLog() { log_.clear(); }
  // Lines equal to prefix or starting with prefix and a space (the rule of Fail).
  std::vector<std::string> FindLines(const std::string& prefix) const;
  int CountLines(const std::string& prefix) const;
  bool HasLine(const std::string& prefix) const { return IndexOf(prefix) >= 0; }
  // Index of the first such line at or after from, -1 when none.
  int IndexOf(const std::string& prefix, int from = 0) const;
  void SetRecording(bool on) {
    logging_ = recording_ = on;
    UpdateQuiet();
  }
  void SetLogging(bool on) {
    logging_ = on;
    UpdateQuiet();
  }
  const std::vector<std::string>& Errors() const { return errors_; }

  // -- Failure injection
  void Fail(const std::string& rule, Result result, int times = 1);
  void ClearFailures() {
    rules_.clear();
    UpdateQuiet();
  }

  // -- What the services and their objects call
  // Logs a call (when logging) and applies the first live failure rule that matches it:
  // true, with result set, when the call must fail.
  bool Enter(Result& result, const char* format, ...) __attribute__((format(printf, 3, 4)));
  bool EnterV(Result& result, const char* format, va_list args);
  void Error(const std::string& text) { errors_.push_back(text); }
  bool quiet() const { return quiet_; }  // nothing to log and no rule to match
  bool recording() const { return recording_; }

 private:
  struct Rule {
    std::string text;
    Result result;
    int times;
  };

  void UpdateQuiet() { quiet_ = !logging_ && rules_.empty(); }

  bool logging_ = true, recording_ = true;
  bool quiet_ = false;
  std::vector<std::string> log_;
  std::vector<std::string> errors_;
  std::vector<Rule> rules_;
};

// An object a service hands out. All objects stay owned by their service until the platform
// is destroyed, so tests can inspect them after the game released them; released() tells.
class MemoryObject {
 public:
  bool released() const { return released_; }
  int id() const { return id_; }

 protected:
  MemoryObject(CallLog* log, const char* kind, int id) : log_(log), kind_(kind), id_(id) {}
  // Logs the call; true when it must fail (with result). A call on a released object is
  // an error (it still runs, so one fault does not hide the next).
  // With the log off and no failure rules nothing is formatted at all: the frame's many
  // device calls then cost no more than their effect.
  template <typename... Args>
  bool Enter(Result& result, const char* format, Args... args) {
    if (!released_ && Quiet()) return false;
    return EnterLogged(result, format, args...);
  }
  bool EnterLogged(Result& result, const char* format, ...);
  bool Quiet() const { return log_->quiet(); }
  // The Release line ("Release <kind>", or with number when it is not negative); a second
  // Release is an error.
  void LogRelease(long long number = -1);

  CallLog* log_;
  const char* kind_;
  int id_;
  bool released_ = false;
};

}  // namespace platform::memory
