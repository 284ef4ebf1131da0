// SPDX-License-Identifier: MIT
// Running nakrulen-replay from the tests and reading back what it wrote.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/replay/json_lite.h"
#include "tests/support/scratch_dir.h"

namespace replay_test {

namespace fs = std::filesystem;

inline const std::string kTool = std::string(NAKRULEN_BINARY_DIR) + "/nakrulen-replay";
inline const std::string kSourceDir = NAKRULEN_SOURCE_DIR;

// Press Space on the step the title's prompt first shows (52 fade-in + 51 picture steps).
inline const std::string kStartScript = "103 Space\n104\n";
constexpr int kFirstPlayStep = 155;  // after 51 steps of fade-out

// Starts a game, then sweeps up and down turning left and right while firing every eight
// steps, and lets go at step 1000 so that the piranhas win in the end.
inline std::string FightScript() {
  std::string script = kStartScript;
  const char* moves[4] = {"Right", "Up Left", "Left Down", "Right"};
  for (int step = 160; step < 1000; step += 4) {
    script += std::to_string(step) + " " + moves[(step / 90) % 4];
    if (step % 8 == 0) script += " Z";
    script += "\n";
  }
  script += "1000\n";
  return script;
}

inline std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

inline void WriteFile(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

inline std::string Quote(const std::string& arg) {
  std::string quoted = "'";
  for (char c : arg) {
    if (c == '\'')
      quoted += "'\\''";
    else
      quoted += c;
  }
  return quoted + "'";
}

struct RunResult {
  int status = -1;
  std::string out, err;
};

// A fresh folder per test, removed afterwards.
class ReplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fs::exists(kTool)) << kTool << " is missing: build the nakrulen-replay target";
  }

  fs::path Path(const std::string& name) const { return dir_ / name; }

  // Runs the tool with these arguments (and stdinText on standard input).
  RunResult Replay(const std::vector<std::string>& args, const std::string& stdinText = "") {
    const fs::path in = Path("stdin.txt"), out = Path("stdout.txt"), err = Path("stderr.txt");
    WriteFile(in, stdinText);
    std::string command = Quote(kTool);
    for (const std::string& arg : args) command += " " + Quote(arg);
    command += " < " + Quote(in.string()) + " > " + Quote(out.string()) + " 2> " +
               Quote(err.string());
    RunResult run;
    const int raw = std::system(command.c_str());
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.out = ReadFile(out);
    run.err = ReadFile(err);
    return run;
  }

  // A replay in the source tree's resources with a script; the trace's lines.
  std::vector<std::string> TraceOf(const std::string& script, int steps,
                                    std::vector<std::string> extra = {}) {
    WriteFile(Path("script.txt"), script);
    std::vector<std::string> args = {"--dir", kSourceDir, "--steps", std::to_string(steps),
                                     "--input", Path("script.txt").string(),
                                     "--trace", Path("trace.jsonl").string()};
    args.insert(args.end(), extra.begin(), extra.end());
    const RunResult run = Replay(args);
    EXPECT_EQ(run.status, 0) << run.err;
    std::vector<std::string> lines;
    std::istringstream text(ReadFile(Path("trace.jsonl")));
    for (std::string line; std::getline(text, line);) lines.push_back(line);
    return lines;
  }

  testsupport::ScratchDir scratch_;
  const fs::path dir_ = scratch_.path();
};

inline json::Value ParseLine(const std::string& line) {
  json::Value value;
  EXPECT_TRUE(json::Parse(line, value)) << line.substr(0, 200);
  return value;
}

// Index of the first trace line whose text holds `needle`, -1 when none.
inline int FirstLineWith(const std::vector<std::string>& lines, const std::string& needle) {
  for (size_t i = 0; i < lines.size(); ++i)
    if (lines[i].find(needle) != std::string::npos) return static_cast<int>(i);
  return -1;
}

// ---- Pictures --------------------------------------------------------------------------

struct Rgb {
  int r = 0, g = 0, b = 0;
};

struct Picture {
  int width = 0, height = 0;
  std::vector<Rgb> pixels;  // row by row from the top
  const Rgb& At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// Uncompressed 24- or 32-bit BMP files (what the game's sheet and the screenshots are).
inline bool ReadBmp(const fs::path& path, Picture& picture) {
  const std::string data = ReadFile(path);
  auto u16 = [&](size_t at) {
    return static_cast<uint32_t>(static_cast<uint8_t>(data[at]) |
                                 static_cast<uint8_t>(data[at + 1]) << 8);
  };
  auto u32 = [&](size_t at) { return u16(at) | u16(at + 2) << 16; };
  if (data.size() < 54 || data[0] != 'B' || data[1] != 'M') return false;
  const uint32_t offset = u32(10);
  const int32_t width = static_cast<int32_t>(u32(18));
  int32_t height = static_cast<int32_t>(u32(22));
  const uint32_t bits = u16(28), compression = u32(30);
  const bool topDown = height < 0;
  if (topDown) height = -height;
  if ((bits != 24 && bits != 32) || (compression != 0 && compression != 3) || width <= 0 ||
      width > 4096 || height <= 0 || height > 4096)
    return false;
  const size_t bytesPerPixel = bits / 8;
  const size_t stride = (width * bytesPerPixel + 3) / 4 * 4;
  if (offset + stride * height > data.size()) return false;
  picture.width = width;
  picture.height = height;
  picture.pixels.assign(static_cast<size_t>(width) * height, {});
  for (int y = 0; y < height; ++y) {
    const size_t row = offset + stride * (topDown ? y : height - 1 - y);
    for (int x = 0; x < width; ++x) {
      const size_t at = row + x * bytesPerPixel;
      Rgb& p = picture.pixels[static_cast<size_t>(y) * width + x];
      p.b = static_cast<uint8_t>(data[at]);
      p.g = static_cast<uint8_t>(data[at + 1]);
      p.r = static_cast<uint8_t>(data[at + 2]);
    }
  }
  return true;
}

inline bool Near(const Rgb& a, const Rgb& b, int tolerance) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
         std::abs(a.b - b.b) <= tolerance;
}

}  // namespace replay_test
