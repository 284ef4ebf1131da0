// SPDX-License-Identifier: MIT
// Screenshots of real frames: the title, a play frame and the game-over screen, rendered
// by the software renderer with the real sprite sheet and fonts, probed pixel by pixel.
#include <cmath>

#include "tests/replay/replay_support.h"

namespace replay_test {
namespace {

const fs::path kSheetFile = fs::path(kSourceDir) / "res" / "image.bmp";

// One pool object of the trace, as DrawObjects places it.
struct Sprite {
  float left, top, scaleX, scaleY;
  int srcX, srcY, srcW, srcH;
};

Sprite SpriteOf(const json::Value& o, int64_t scrollX) {
  Sprite s;
  s.scaleX = static_cast<float>(o[10].number);
  s.scaleY = static_cast<float>(o[11].number);
  s.srcX = static_cast<int>(o[19].Int());
  s.srcY = static_cast<int>(o[20].Int());
  s.srcW = static_cast<int>(o[21].Int());
  s.srcH = static_cast<int>(o[22].Int());
  s.left = static_cast<float>(o[5].number) - s.srcW * s.scaleX / 2 - static_cast<float>(scrollX);
  s.top = static_cast<float>(o[7].number) - s.srcH * s.scaleY / 2 - static_cast<float>(o[6].number);
  return s;
}

// True for an object drawn untinted, unturned and opaque, whose picture can be compared
// texel for texel.
bool PlainlyDrawn(const json::Value& o) {
  return o[12].number == 0 && static_cast<uint32_t>(o[23].number) == 0xFFFFFFFFu &&
         o[24].Int() == 0 && o[16].Int() == 1;
}

struct Match {
  int considered = 0, matched = 0;
  double fraction() const { return considered == 0 ? 0 : double(matched) / considered; }
};

// Compares every screen pixel of the sprite with the sheet's texel under the pixel's centre
// (transparent black texels are left out). The renderer may place a quad's edges on whole
// pixels, so a pixel may show any texel within 0.6 pixels of its centre.
Match CompareSprite(const Picture& screen, const Picture& sheet, const Sprite& s, int tolerance) {
  Match m;
  const double x0 = 2.0 * s.left, x1 = 2.0 * (s.left + s.srcW * s.scaleX);
  const double y0 = 2.0 * s.top, y1 = 2.0 * (s.top + s.srcH * s.scaleY);
  const double mu = 0.6 / std::fabs(2.0 * s.scaleX), mv = 0.6 / std::fabs(2.0 * s.scaleY);
  auto texelAt = [&](double u, double v, Rgb& texel) {
    if (u < 0 || v < 0 || u >= s.srcW || v >= s.srcH) return false;
    texel = sheet.At(s.srcX + int(u), s.srcY + int(v));
    return true;
  };
  for (int py = std::max(0, int(std::floor(std::min(y0, y1))));
       py < std::min(screen.height, int(std::ceil(std::max(y0, y1)))); ++py) {
    for (int px = std::max(0, int(std::floor(std::min(x0, x1))));
         px < std::min(screen.width, int(std::ceil(std::max(x0, x1)))); ++px) {
      const double u = (px + 0.5 - x0) / (2.0 * s.scaleX);
      const double v = (py + 0.5 - y0) / (2.0 * s.scaleY);
      Rgb texel;
      if (!texelAt(u, v, texel) || (texel.r == 0 && texel.g == 0 && texel.b == 0)) continue;
      ++m.considered;
      bool matched = false;
      for (double du : {0.0, -mu, mu})
        for (double dv : {0.0, -mv, mv})
          matched = matched || (texelAt(u + du, v + dv, texel) &&
                                Near(screen.At(px, py), texel, tolerance));
      m.matched += matched;
    }
  }
  return m;
}

int CountPixels(const Picture& p, int left, int top, int right, int bottom,
                bool (*test)(const Rgb&)) {
  int n = 0;
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x) n += test(p.At(x, y));
  return n;
}

bool IsWhite(const Rgb& c) { return c.r >= 235 && c.g >= 235 && c.b >= 235; }
bool IsRed(const Rgb& c) { return c.r >= 200 && c.g <= 60 && c.b <= 60; }
bool IsBlack(const Rgb& c) { return c.r == 0 && c.g == 0 && c.b == 0; }
bool IsNotBlack(const Rgb& c) { return !IsBlack(c); }

class ScreenshotTest : public ReplayTest {
 protected:
  void SetUp() override {
    ReplayTest::SetUp();
    if (!fs::exists(kSheetFile)) GTEST_SKIP() << "no res/image.bmp yet";
    ASSERT_TRUE(ReadBmp(kSheetFile, sheet_));
    ASSERT_EQ(sheet_.width, 256);
    ASSERT_EQ(sheet_.height, 256);
  }

  Picture Shot(const std::string& name) {
    Picture p;
    EXPECT_TRUE(ReadBmp(Path(name), p)) << name;
    EXPECT_EQ(p.width, 640);
    EXPECT_EQ(p.height, 480);
    if (p.width != 640 || p.height != 480) p = Picture{640, 480, std::vector<Rgb>(640 * 480)};
    return p;
  }

  Picture sheet_;
};

// A game in which one pair of torpedoes is fired at step 480 and the piranhas then win.
const std::string kOneVolley = kStartScript + "480 Z\n481\n";

bool Overlap(const Sprite& a, const Sprite& b) {
  const float ar = a.left + std::fabs(a.srcW * a.scaleX), ab = a.top + std::fabs(a.srcH * a.scaleY);
  const float br = b.left + std::fabs(b.srcW * b.scaleX), bb = b.top + std::fabs(b.srcH * b.scaleY);
  return a.left < br && b.left < ar && a.top < bb && b.top < ab;
}

bool InView(const Sprite& s) {
  return s.left >= 0 && s.left + s.srcW * s.scaleX <= 320 && s.top >= 40 &&
         s.top + s.srcH * s.scaleY <= 200;
}

// Submarines, torpedoes and piranhas that are untinted, inside the view and clear of each
// other: the ones a screenshot can be checked on texel for texel.
std::vector<const json::Value*> ProbeObjects(const json::Value& line) {
  const int64_t scrollX = line["scrollX"].Int();
  std::vector<const json::Value*> probes;
  for (const json::Value& o : line["objects"].items) {
    if (o[1].Int() > 2 || !PlainlyDrawn(o) || !InView(SpriteOf(o, scrollX))) continue;
    bool clear = true;
    for (const json::Value& other : line["objects"].items) {
      if (&other == &o || other[1].Int() > 2) continue;
      clear = clear && !Overlap(SpriteOf(o, scrollX), SpriteOf(other, scrollX));
    }
    if (clear) probes.push_back(&o);
  }
  return probes;
}

// The first step from 490 on that shows the submarine, the torpedo pair and a piranha,
// each clear of the others.
int PlayStepToShoot(const std::vector<std::string>& lines) {
  for (int step = 490; step < 900 && step < static_cast<int>(lines.size()); ++step) {
    const json::Value line = ParseLine(lines[step]);
    if (line["playState"].Int() != 1) continue;
    int torpedoes = 0, shown[3] = {0, 0, 0};
    for (const json::Value& o : line["objects"].items) torpedoes += o[1].Int() == 1;
    for (const json::Value* o : ProbeObjects(line)) ++shown[(*o)[1].Int()];
    if (torpedoes == 2 && shown[0] == 1 && shown[1] == 2 && shown[2] > 0) return step;
  }
  return -1;
}

TEST_F(ScreenshotTest, TitlePlayAndGameOverAreDrawnWhereAndAsTheyShouldBe) {
  // First the plain replay, to find the frames; then the same replay with screenshots,
  // which must not change a byte of the trace.
  const auto lines = TraceOf(kOneVolley, 2500);
  const int gameOver = FirstLineWith(lines, "\"playState\":2");
  ASSERT_GT(gameOver, 0);
  const int playStep = PlayStepToShoot(lines);
  ASSERT_GT(playStep, 0) << "no frame with a torpedo pair and a piranha in view";
  const int overStep = gameOver + 1;
  std::printf("screenshots of steps 103, %d and %d\n", playStep, overStep);
  const std::string plain = ReadFile(Path("trace.jsonl"));

  const auto shotLines = TraceOf(kOneVolley, overStep,
                                 {"--shot", "103:" + Path("title.bmp").string(), "--shot",
                                  std::to_string(playStep) + ":" + Path("play.bmp").string(),
                                  "--shot", std::to_string(overStep) + ":" +
                                                Path("gameover.bmp").string()});
  const std::string mirrored = ReadFile(Path("trace.jsonl"));
  EXPECT_TRUE(plain.compare(0, mirrored.size(), mirrored) == 0)
      << "screenshots changed the trace";

  {
    SCOPED_TRACE("title");
    const Picture title = Shot("title.bmp");
    // The sea under the white veil (alpha 100 over (0, 50, 255)) beside the picture.
    EXPECT_TRUE(Near(title.At(20, 300), {100, 130, 255}, 2));
    EXPECT_TRUE(Near(title.At(620, 200), {100, 130, 255}, 2));
    // The picture at alpha 250, top-left (80, 48), texel for texel.
    const Match picture = CompareSprite(title, sheet_, {80, 48, 1, 1, 64, 64, 160, 112}, 8);
    EXPECT_GT(picture.considered, 2000);
    EXPECT_GT(picture.fraction(), 0.97) << picture.matched << " of " << picture.considered;
    // The white prompt below it, over the veil; nothing white between them.
    EXPECT_GT(CountPixels(title, 128, 360, 640, 400, IsWhite), 600);
    EXPECT_EQ(CountPixels(title, 0, 326, 640, 356, IsWhite), 0);
  }

  {
    SCOPED_TRACE("play");
    const Picture play = Shot("play.bmp");
    const json::Value line = ParseLine(shotLines[playStep]);
    const int64_t scrollX = line["scrollX"].Int();
    int probed[3] = {0, 0, 0};
    for (const json::Value* object : ProbeObjects(line)) {
      const json::Value& o = *object;
      const int64_t kind = o[1].Int();
      const Sprite s = SpriteOf(o, scrollX);
      SCOPED_TRACE(testing::Message() << "kind " << kind << " slot " << o[0].Int());
      const Match m = CompareSprite(play, sheet_, s, 6);
      EXPECT_GT(m.considered, 15);
      EXPECT_GT(m.fraction(), 0.85) << m.matched << " of " << m.considered;
      ++probed[kind];
    }
    EXPECT_EQ(probed[0], 1) << "the submarine";
    EXPECT_EQ(probed[1], 2) << "the torpedo pair";
    EXPECT_GE(probed[2], 1) << "a piranha";

    // The health bar along the bottom: its colour over a third of the strength.
    const int64_t h = line["health"].Int();
    const Rgb barColor = h >= 510   ? Rgb{int(765 - h), 255, 0}
                         : h >= 255 ? Rgb{255, int(h - 255), 0}
                                    : Rgb{int(h), 0, 0};
    const int barEnd = 64 + 2 * static_cast<int>(h / 3);
    EXPECT_TRUE(Near(play.At((64 + barEnd) / 2, 456), barColor, 0));
    EXPECT_TRUE(Near(play.At(65, 449), barColor, 0));
    EXPECT_FALSE(Near(play.At(62, 456), barColor, 0)) << "the bar starts at x 32";
    if (barEnd + 4 < 64 + 510) {
      EXPECT_TRUE(IsBlack(play.At(barEnd + 4, 456)));
    }
    // Open water where no object is.
    bool water = false;
    for (int y = 120; y < 400 && !water; y += 20) {
      for (int x = 10; x < 630 && !water; x += 20) {
        bool free = true;
        for (const json::Value& o : line["objects"].items) {
          const Sprite s = SpriteOf(o, scrollX);
          const double cx = 2 * (s.left + s.srcW * s.scaleX / 2);
          const double cy = 2 * (s.top + s.srcH * s.scaleY / 2);
          free = free && std::hypot(cx - x, cy - y) > 80;
        }
        if (free) {
          EXPECT_TRUE(Near(play.At(x, y), {0, 50, 255}, 0)) << x << ", " << y;
          water = true;
        }
      }
    }
    EXPECT_TRUE(water);
  }

  {
    SCOPED_TRACE("game over");
    const Picture over = Shot("gameover.bmp");
    EXPECT_GT(CountPixels(over, 144, 128, 640, 176, IsRed), 400);   // "　潜水艦撃沈！"
    EXPECT_GT(CountPixels(over, 144, 192, 640, 240, IsRed), 300);   // "　　 GAMEOVER"
    EXPECT_GT(CountPixels(over, 128, 320, 640, 352, IsWhite), 300);  // the kill count
    // Black everywhere else: the bands above, between and below the three lines.
    EXPECT_EQ(CountPixels(over, 0, 0, 640, 128, IsNotBlack), 0);
    EXPECT_EQ(CountPixels(over, 0, 128, 144, 240, IsNotBlack), 0);
    EXPECT_EQ(CountPixels(over, 0, 240, 640, 320, IsNotBlack), 0);
    EXPECT_EQ(CountPixels(over, 0, 360, 640, 480, IsNotBlack), 0);
  }
}

}  // namespace
}  // namespace replay_test
