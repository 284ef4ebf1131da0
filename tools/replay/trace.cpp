/*
 * Writes the game's state as JSON text, built by hand and appended to the caller's string. Small
 * helpers each add one value and leave the commas to their caller; AppendObject and AppendDraw
 * combine them into arrays, and AppendLoadedLine and AppendStepLine into whole lines. The state is
 * read straight from the game's globals and not changed, while sounds and draws come in as
 * arguments. Keys and array positions have a fixed order, so equal state gives equal text and two
 * traces can be compared line by line.
 */
#include "tools/replay/trace.h"

#include <cinttypes>
#include <cmath>
#include <cstdio>

#include "audio/sound.h"
#include "game/object_pool.h"
#include "gfx/render_device.h"
#include "gfx/text.h"
#include "input/input.h"
#include "platform/sdl/sdl_platform.h"
#include "scenes/backdrop.h"
#include "scenes/play.h"
#include "scenes/sequencer.h"
#include "scenes/title.h"

namespace replay {

namespace {

void AppendInt(std::string& out, int64_t value) {
  // The longest int64_t, -9223372036854775808, takes 20 characters and the terminator, so 24 is
  // enough.
  char text[24];
  std::snprintf(text, sizeof text, "%" PRId64, value);
  out += text;
}

void AppendUnsigned(std::string& out, uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "%" PRIu32, value);
  out += text;
}

void AppendBool(std::string& out, bool value) { out += value ? "true" : "false"; }

// The key is not escaped, so it must be free of quotes, backslashes and control characters, as the
// literals passed here are.
void AppendKey(std::string& out, const char* key) {
  out += '"';
  out += key;
  out += "\":";
}

// Leaves its opening brace unclosed so that the caller can add further members; AppendStepLine
// uses this to nest "pressed" inside "input".
void AppendSnapshot(std::string& out, const InputSnapshot& s) {
  out += "{\"direction\":";
  AppendInt(out, s.direction);
  out += ",\"buttons\":[";
  AppendInt(out, s.buttonA);
  out += ',';
  AppendInt(out, s.buttonB);
  out += ',';
  AppendInt(out, s.buttonC);
  out += ',';
  AppendInt(out, s.buttonD);
  out += ']';
}

// Readers find values by position: slot at 0, four integers at 1 to 4, ten floats at 5 to 14,
// eight integers at 15 to 22, then color at 23 and additive at 24. Inserting a value shifts all
// those after it.
void AppendObject(std::string& out, int slot, const GameObject& o) {
  out += '[';
  AppendInt(out, slot);
  for (int32_t v : {o.kind, o.side, o.state, o.timer}) {
    out += ',';
    AppendInt(out, v);
  }
  for (float v : {o.x, o.y, o.z, o.vx, o.vy, o.scaleX, o.scaleY, o.angle, o.heading,
                  o.strength}) {
    out += ',';
    AppendFloat(out, v);
  }
  // The fields are widened to int64_t because a braced list in a range-for needs one common type;
  // the flag is reduced to 0 or 1.
  for (int64_t v : {int64_t{o.facing}, int64_t{o.visible != 0}, int64_t{o.animTick},
                    int64_t{o.target}, int64_t{o.srcX}, int64_t{o.srcY}, int64_t{o.srcW},
                    int64_t{o.srcH}}) {
    out += ',';
    AppendInt(out, v);
  }
  out += ',';
  AppendUnsigned(out, o.color);
  out += ',';
  AppendInt(out, o.additive != 0);
  out += ']';
}

// Turns a text's cell height into a small font number, so 32 becomes 1; an unknown height gives -1
// and the text is still written.
int FontNumber(int32_t cellHeight) {
  switch (cellHeight) {
    case 12:
      return 0;
    case 32:
      return 1;
    case 48:
      return 2;
    default:
      return -1;
  }
}

void AppendDraw(std::string& out, const platform::memory::DrawRecord& record) {
  if (record.kind == platform::memory::DrawKind::Text) {
    const platform::memory::TextDraw& t = record.text;
    out += "[\"t\",";
    AppendInt(out, t.left);
    out += ',';
    AppendInt(out, t.top);
    out += ',';
    AppendInt(out, FontNumber(t.fontHeight));
    out += ',';
    AppendUnsigned(out, t.color);
    out += ',';
    // Converted before escaping: the second byte of a Shift-JIS character can be 0x5C, the
    // backslash, and escaping the raw bytes would split such a character.
    AppendJsonString(out, platform::sdl::SjisToUtf8(t.text.c_str()));
    out += ']';
    return;
  }
  const platform::memory::QuadDraw& q = record.quad;
  out += "[\"q\"";
  // Corners top-left, top-right, bottom-right, bottom-left: vertices 0, 1, 2 and 5.
  for (int corner : {0, 1, 2, 5}) {
    out += ',';
    AppendFloat(out, q.v[corner].x);
    out += ',';
    AppendFloat(out, q.v[corner].y);
  }
  // Two opposite corners, vertices 0 and 2, are enough to give a rectangle of texture coordinates.
  for (float uv : {q.v[0].u, q.v[0].v, q.v[2].u, q.v[2].v}) {
    out += ',';
    AppendFloat(out, uv);
  }
  out += ',';
  AppendUnsigned(out, q.v[0].diffuse);
  // Additive means both blend factors are one; a quad with only one of them set to one is written
  // as 0.
  const bool additive =
      q.srcBlend == platform::gfx::BlendOne && q.destBlend == platform::gfx::BlendOne;
  out += additive ? ",1" : ",0";
  out += q.magFilter == platform::gfx::FilterLinear ? ",1," : ",0,";
  AppendInt(out, q.texture);
  out += ']';
}

}  // namespace

void AppendFloat(std::string& out, float value) {
  if (!std::isfinite(value)) {  // JSON has no infinities or NaN
    out += "null";
    return;
  }
  char text[32];
  // Nine significant digits are enough to read back the same float: 0.1f becomes 0.100000001. The
  // decimal point follows the C locale, so LC_NUMERIC must be one that uses a point.
  std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
  out += text;
}

void AppendJsonString(std::string& out, const std::string& utf8) {
  out += '"';
  for (const char c : utf8) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (u < 0x20) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", u);
      out += escape;
    } else {
      out += c;
    }
  }
  out += '"';
}

void AppendLoadedLine(std::string& out) {
  out += "{\"loaded\":{\"texture\":";
  AppendBool(out, textureSlots[0].texture != nullptr);
  out += ",\"sounds\":[";
  for (int i = 0; i < SoundSlotCount; ++i) {
    if (i > 0) out += ',';
    AppendBool(out, soundSlots[i] != nullptr);
  }
  out += "],\"fonts\":[";
  for (int i = 0; i < FontCount; ++i) {
    if (i > 0) out += ',';
    AppendBool(out, fonts[i] != nullptr);
  }
  out += "]}}\n";
}

void AppendStepLine(std::string& out, int64_t step, std::span<const int> sounds,
                    bool withDraws, std::span<const platform::memory::DrawRecord> draws) {
  out += '{';
  AppendKey(out, "step");
  AppendInt(out, step);
  // Values of different types are widened to int64_t so that one loop can write them; the order
  // here is the order in the line.
  const struct {
    const char* key;
    int64_t value;
  } values[] = {
      {"scene", currentScene},
      {"titleState", titleState},
      {"titleCounter", titleCounter},
      {"playState", playState},
      {"playFrame", playFrame},
      {"fadeLevel", fadeLevel},
      {"backdropCycle", backdropCycle},
      {"scrollX", ObjectPool.scrollX},
      {"health", ObjectPool.health},
      {"sinking", ObjectPool.sinking != 0},
      {"sinkFrames", ObjectPool.sinkFrames},
      {"killCount", ObjectPool.killCount},
      {"surfaceTick", ObjectPool.surfaceTick},
  };
  for (const auto& v : values) {
    out += ',';
    AppendKey(out, v.key);
    AppendInt(out, v.value);
  }

  out += ',';
  AppendKey(out, "input");
  AppendSnapshot(out, InputState.current);
  out += ",\"pressed\":";
  AppendSnapshot(out, InputState.pressed);
  // Closes "pressed" and then "input", the two braces that AppendSnapshot left open.
  out += "}}";

  out += ',';
  AppendKey(out, "sounds");
  out += '[';
  for (size_t i = 0; i < sounds.size(); ++i) {
    if (i > 0) out += ',';
    AppendInt(out, sounds[i]);
  }
  out += ']';

  out += ',';
  AppendKey(out, "objects");
  out += '[';
  bool first = true;
  for (int slot = 0; slot < PoolSize; ++slot) {
    // Inactive slots are skipped, so the comma depends on a flag and not on the slot number: with
    // slots 3 and 7 active, only 7 gets one.
    if (!ObjectPool.slots[slot].active) continue;
    if (!first) out += ',';
    first = false;
    AppendObject(out, slot, ObjectPool.slots[slot]);
  }
  out += ']';

  // Without draws the key is left out, which a reader can tell from an empty array, a step that
  // drew nothing.
  if (withDraws) {
    out += ',';
    AppendKey(out, "draws");
    out += '[';
    for (size_t i = 0; i < draws.size(); ++i) {
      if (i > 0) out += ',';
      AppendDraw(out, draws[i]);
    }
    out += ']';
  }
  out += "}\n";
}

}  // namespace replay
