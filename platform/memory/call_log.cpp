// SPDX-License-Identifier: MIT
// The call log, its failure rules and the logging of the objects the services hand out.
#include "platform/memory/call_log.h"

#include <cstdio>
#include <cstring>

namespace platform::memory {

namespace {

// Room for one log line; longer lines (only texts could make them) are cut.
constexpr size_t LineSize = 1024;

bool Matches(const char* line, const std::string& prefix) {
  const size_t n = prefix.size();
  if (std::strncmp(line, prefix.c_str(), n) != 0) return false;
  return line[n] == '\0' || line[n] == ' ';
}

}  // namespace

bool CallLog::Enter(Result& result, const char* format, ...) {
  va_list args;
  va_start(args, format);
  const bool failed = EnterV(result, format, args);
  va_end(args);
  return failed;
}

bool CallLog::EnterV(Result& result, const char* format, va_list args) {
  if (quiet_) return false;  // nothing to write, nothing to match
  char line[LineSize];
  std::vsnprintf(line, sizeof line, format, args);
  if (logging_) log_.emplace_back(line);
  for (auto rule = rules_.begin(); rule != rules_.end(); ++rule) {
    if (!Matches(line, rule->text)) continue;
    result = rule->result;
    // A rule that has failed its number of times goes, so that a platform whose rules are
    // all used up takes the quiet ways again.
    if (rule->times > 0 && --rule->times == 0) {
      rules_.erase(rule);
      UpdateQuiet();
    }
    return true;
  }
  return false;
}

void CallLog::Fail(const std::string& rule, Result result, int times) {
  if (times == 0) return;  // fails no call
  rules_.push_back(Rule{rule, result, times});
  UpdateQuiet();
}

std::vector<std::string> CallLog::FindLines(const std::string& prefix) const {
  std::vector<std::string> found;
  for (const std::string& line : log_)
    if (Matches(line.c_str(), prefix)) found.push_back(line);
  return found;
}

int CallLog::CountLines(const std::string& prefix) const {
  int count = 0;
  for (const std::string& line : log_)
    if (Matches(line.c_str(), prefix)) ++count;
  return count;
}

int CallLog::IndexOf(const std::string& prefix, int from) const {
  for (size_t i = from < 0 ? 0 : static_cast<size_t>(from); i < log_.size(); ++i)
    if (Matches(log_[i].c_str(), prefix)) return static_cast<int>(i);
  return -1;
}

// ---- The objects' calls ------------------------------------------------------------------

bool MemoryObject::EnterLogged(Result& result, const char* format, ...) {
  va_list args;
  va_start(args, format);
  if (released_) {
    char line[LineSize];
    va_list copy;
    va_copy(copy, args);
    std::vsnprintf(line, sizeof line, format, copy);
    va_end(copy);
    log_->Error(std::string("call on a released ") + kind_ + ": " + line);
  }
  const bool failed = log_->EnterV(result, format, args);
  va_end(args);
  return failed;
}

void MemoryObject::LogRelease(long long number) {
  Result ignored = Ok;
  if (released_) {
    log_->Error(std::string("second Release of ") + kind_ + " " + std::to_string(id_));
    return;
  }
  if (number >= 0)
    log_->Enter(ignored, "Release %s %lld", kind_, number);
  else
    log_->Enter(ignored, "Release %s", kind_);
  released_ = true;
}

}  // namespace platform::memory
