/*
 * Keeps the program's name and writes problem lines to standard error, prefixed with that name
 * once SetProgramName has stored one.
 */
#include "platform/sdl/text/messages.h"

#include <cstdio>
#include <utility>

namespace platform::sdl {

namespace {

std::string& Name() {
  static std::string name;
  return name;
}

}  // namespace

void SetProgramName(std::string name) { Name() = std::move(name); }

const std::string& ProgramName() { return Name(); }

std::string ProgramLine(std::string_view programName, std::string_view text) {
  std::string line;
  if (!programName.empty()) {
    line += programName;
    line += ": ";
  }
  line += text;
  return line;
}

void TellUser(std::string_view text) {
  // The newline joins the text first, so one fputs call hands over the whole line.
  const std::string line = ProgramLine(ProgramName(), text) + "\n";
  std::fputs(line.c_str(), stderr);
  std::fflush(stderr);
}

}  // namespace platform::sdl
