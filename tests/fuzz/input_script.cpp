// SPDX-License-Identifier: MIT
// libFuzzer target: any bytes as an input script or a demo. Beyond never crashing, leaking or
// reading out of bounds: a script that parses has steps that ascend from 1 to MaxStep; written
// out again it parses to the same script; cut at a line break it keeps its seed and the keys
// of every step up to its last whole line; a script that does not parse is refused with one
// short line that a terminal can show.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "input/input_script.h"

namespace {

using inputscript::InputScript;

void Require(bool holds) {
  if (!holds) std::abort();
}

bool PrintableLine(const std::string& text) {
  for (const char c : text)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
  return true;
}

// The script cut after the line break at `cut` reads as the whole one up to that line.
void CheckCutAt(std::string_view text, size_t cut, const InputScript& whole) {
  InputScript part;
  std::string error;
  Require(inputscript::ParseInputScript(text.substr(0, cut + 1), part, error));
  Require(part.seed == whole.seed);
  Require(part.changes.size() <= whole.changes.size());
  inputscript::KeySchedule partKeys(part.changes), wholeKeys(whole.changes);
  for (size_t i = 0; i < part.changes.size(); ++i) {
    Require(part.changes[i] == whole.changes[i]);
    const int64_t step = part.changes[i].step;
    if (step > 1) Require(partKeys.KeysFor(step - 1) == wholeKeys.KeysFor(step - 1));
    Require(partKeys.KeysFor(step) == wholeKeys.KeysFor(step));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  InputScript script;
  std::string error;
  if (!inputscript::ParseInputScript(text, script, error)) {
    Require(error.rfind("line ", 0) == 0 && error.size() < 400 && PrintableLine(error));
    return 0;
  }
  Require(error.empty());

  int64_t last = 0;
  for (const inputscript::KeyChange& change : script.changes) {
    Require(change.step > last && change.step <= inputscript::MaxStep);
    last = change.step;
  }
  Require(script.LastStep() == last);

  InputScript again;
  Require(inputscript::ParseInputScript(inputscript::WriteInputScript(script), again, error));
  Require(again == script);

  const size_t first = text.find('\n'), lastBreak = text.rfind('\n');
  if (first != std::string_view::npos) {
    CheckCutAt(text, first, script);
    CheckCutAt(text, lastBreak, script);
  }
  return 0;
}
