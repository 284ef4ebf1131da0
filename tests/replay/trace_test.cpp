// SPDX-License-Identifier: MIT
// The replay tool's trace, its input scripts, whole games, and its handling of bad use.
#include <algorithm>

#include "tests/replay/replay_support.h"

namespace replay_test {
namespace {

// The test compares this list with a line's keys as a vector, so a key that moves, goes missing or
// is added fails it. The last entry, "draws", means the list fits traces taken with --draws.
const std::vector<std::string> kStepKeys = {
    "step",     "scene",     "titleState", "titleCounter", "playState", "playFrame",
    "fadeLevel", "backdropCycle", "scrollX", "health",     "sinking",   "sinkFrames",
    "killCount", "surfaceTick", "input",   "sounds",       "objects",   "draws"};

using TraceTest = ReplayTest;

// Colours in the trace are decimal ARGB numbers, alpha in the top byte: the sky's 4284782335 is
// 0xFF6496FF and the cover's 4278190080 is 0xFF000000. A quad record holds "q", four corners as x,
// y pairs (indices 1 to 8), the texture rectangle (9 to 12) and the colour (13). The sheet is 256
// texels wide, so texel x 20 reads as 20 / 256 = 0.078125.
TEST_F(TraceTest, LinesCarryEveryKeyInOrderWithDrawsAsIssued) {
  const auto lines = TraceOf(kStartScript, 160, {"--draws"});
  // One start-up line plus 160 steps. The start-up line takes index 0, so lines[n] is step n, and
  // the tests below index by step number on that basis.
  ASSERT_EQ(lines.size(), 161u);

  const json::Value loaded = ParseLine(lines[0]);
  EXPECT_EQ(loaded.Keys(), std::vector<std::string>{"loaded"});
  EXPECT_EQ(loaded["loaded"].Keys(), (std::vector<std::string>{"texture", "sounds", "fonts"}));
  const json::Value& sounds = loaded["loaded"]["sounds"];
  ASSERT_EQ(sounds.items.size(), 16u);
  // Sixteen slots are listed but five sounds load: slots 0 to 4 are true, 5 to 15 false.
  for (int i = 0; i < 16; ++i) EXPECT_EQ(sounds[i].boolean, i < 5) << i;
  EXPECT_TRUE(loaded["loaded"]["texture"].boolean);
  ASSERT_EQ(loaded["loaded"]["fonts"].items.size(), 3u);
  for (const json::Value& font : loaded["loaded"]["fonts"].items) EXPECT_TRUE(font.boolean);

  for (int step = 1; step <= 160; ++step) {
    const json::Value line = ParseLine(lines[step]);
    ASSERT_EQ(line.Keys(), kStepKeys) << "step " << step;
    EXPECT_EQ(line["step"].Int(), step);
    const json::Value& input = line["input"];
    EXPECT_EQ(input.Keys(), (std::vector<std::string>{"direction", "buttons", "pressed"}));
    EXPECT_EQ(input["buttons"].items.size(), 4u);
    EXPECT_EQ(input["pressed"].Keys(), (std::vector<std::string>{"direction", "buttons"}));
    // Objects are bare arrays read by position, here and in the screenshot test, so a field put in
    // the middle would shift the meaning of those after it. The count of 25 catches an added or
    // dropped field, not a swap.
    for (const json::Value& object : line["objects"].items) EXPECT_EQ(object.items.size(), 25u);
  }

  // The first draw of the game: the sky band, a stretched white texel (20, 144).
  EXPECT_NE(lines[1].find("\"draws\":[[\"q\",0,0,640,0,640,32,0,32,0.078125,0.5625,"
                          "0.08203125,0.56640625,4284782335,0,0,0],"),
            std::string::npos)
      << lines[1].substr(0, 700);
  // The fade-in's black cover over the veil, alpha 255 on the first step.
  EXPECT_NE(lines[1].find("[\"q\",0,0,1280,0,1280,960,0,960,0.078125,0.5625,0.08203125,"
                          "0.56640625,4278190080,0,0,0]]"),
            std::string::npos);

  // The press on the step the prompt first shows: the prompt, the sound of slot 0.
  const json::Value press = ParseLine(lines[103]);
  EXPECT_EQ(press["titleState"].Int(), 2);
  ASSERT_EQ(press["sounds"].items.size(), 1u);
  EXPECT_EQ(press["sounds"][0].Int(), 0);
  // Index 0 is the button that Z and the space prompt stand for in these scripts; "pressed" marks
  // the step on which it goes down, not the steps it is held.
  EXPECT_EQ(press["input"]["pressed"]["buttons"][0].Int(), 1);
  // A text record is "t", left, top, font, colour and the string. 4294967295 is 0xFFFFFFFF, opaque
  // white. The Japanese is spelled as UTF-8 bytes, so the match does not hang on the compiler's
  // source encoding.
  EXPECT_NE(lines[103].find("[\"t\",128,360,1,4294967295,"
                            "\"  \xE3\x82\xB9\xE3\x83\x9A\xE3\x83\xBC\xE3\x82\xB9\xE3\x82\xAD"
                            "\xE3\x83\xBC\xE3\x82\x92\xE6\x8A\xBC\xE3\x81\x97\xE3\x81\xA6"
                            "\xE3\x81\xAD\"]"),  // "  スペースキーを押してね"
            std::string::npos);

  // Title to play with no step in between; the submarine is slot 0.
  EXPECT_EQ(ParseLine(lines[kFirstPlayStep - 1])["scene"].Int(), 1);
  // The line before the first play step already shows the play scene, but with its frame counter
  // still at 0; the next line counts 1. An idle step in between would show up as a second 0.
  EXPECT_EQ(ParseLine(lines[kFirstPlayStep - 1])["playFrame"].Int(), 0);
  const json::Value play = ParseLine(lines[kFirstPlayStep]);
  EXPECT_EQ(play["playFrame"].Int(), 1);
  EXPECT_EQ(play["playState"].Int(), 1);
  ASSERT_FALSE(play["objects"].items.empty());
  const json::Value& submarine = play["objects"][0];
  EXPECT_EQ(submarine[0].Int(), 0);   // slot
  EXPECT_EQ(submarine[1].Int(), 0);   // kind Submarine
  EXPECT_EQ(submarine[2].Int(), 1);   // side
  EXPECT_EQ(submarine[16].Int(), 1);  // visible
}

// A script line replaces the whole set of held keys, and the set stays until the next line: step 2
// has no line and keeps Right, while the bare "5" lets go of everything. Text after # and blank
// lines are skipped, and key names work in either case.
TEST_F(TraceTest, InputScriptHoldsExactlyTheListedKeysFromItsStepOn) {
  const std::string script =
      "# steer, then fire\n"
      "1 Right   # hold Right\n"
      "\n"
      "3 0xC8\n"  // Up by its key code
      "4 up z\n"
      "5\n";
  WriteFile(Path("steer.txt"), script);
  // A "-" takes the script from standard input and sends the trace to standard output, so this run
  // is checked through the pipes.
  const RunResult run = Replay({"--steps", "6", "--input", "-", "--trace", "-"}, script);
  ASSERT_EQ(run.status, 0) << run.err;
  std::istringstream text(run.out);
  std::vector<std::string> lines;
  for (std::string line; std::getline(text, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), 7u);
  // Directions are numbered like a numeric keypad: 6 is right, 8 is up, 5 is the centre, nothing
  // held. Step 3 gets its 8 from the key code and step 4 from the name.
  const int direction[6] = {6, 6, 8, 8, 5, 5};
  const int buttonA[6] = {0, 0, 0, 1, 0, 0};
  // Z is down for step 4 alone, so held and newly pressed agree here; a longer hold would make the
  // two arrays differ.
  const int pressedA[6] = {0, 0, 0, 1, 0, 0};
  for (int step = 1; step <= 6; ++step) {
    SCOPED_TRACE(step);
    const json::Value input = ParseLine(lines[step])["input"];
    EXPECT_EQ(input["direction"].Int(), direction[step - 1]);
    EXPECT_EQ(input["buttons"][0].Int(), buttonA[step - 1]);
    EXPECT_EQ(input["pressed"]["buttons"][0].Int(), pressedA[step - 1]);
  }
}

TEST_F(TraceTest, SameSeedAndScriptGiveTheSameBytes) {
  const std::string script = FightScript();
  TraceOf(script, 700, {"--draws", "--seed", "7"});
  // Each run writes the same trace.jsonl, so its bytes must be read before the next run replaces
  // them.
  const std::string first = ReadFile(Path("trace.jsonl"));
  TraceOf(script, 700, {"--draws", "--seed", "7"});
  const std::string second = ReadFile(Path("trace.jsonl"));
  // Two empty or cut-off traces would also be equal, so the size is checked before the comparison.
  ASSERT_GT(first.size(), 100000u);
  // Comparing inside EXPECT_TRUE keeps a failure from printing both traces in full.
  EXPECT_TRUE(first == second) << "two runs of the same replay differ";

  TraceOf(script, 700, {"--draws", "--seed", "8"});
  EXPECT_NE(ReadFile(Path("trace.jsonl")), first) << "the seed must steer the piranhas";
}

// A recorded game (a script with the seed line) brings its seed and its length; --seed and
// --steps still have the last word.
TEST_F(TraceTest, ARecordingGivesTheSeedAndTheLengthUnlessTheyAreGiven) {
  const std::string body = FightScript();  // its last line is step 1000
  WriteFile(Path("plain.txt"), body);
  WriteFile(Path("recorded.txt"), "# seed: 7\n" + body);
  // Passes neither --seed nor --steps itself, so what a run uses comes from the script or from the
  // extra arguments of that call.
  const auto run = [&](const std::vector<std::string>& extra) {
    std::vector<std::string> args = {"--dir", kSourceDir, "--trace", "-"};
    args.insert(args.end(), extra.begin(), extra.end());
    const RunResult result = Replay(args);
    EXPECT_EQ(result.status, 0) << result.err;
    return result.out;
  };
  const std::string recorded = run({"--input", Path("recorded.txt").string()});
  // The start-up line and 1000 steps, each ended by a newline.
  EXPECT_EQ(std::count(recorded.begin(), recorded.end(), '\n'), 1001);
  EXPECT_EQ(recorded,
            run({"--input", Path("plain.txt").string(), "--seed", "7", "--steps", "1000"}));
  // Overriding the seed must leave the recorded length alone: still 1001 lines, but different
  // ones.
  const std::string otherSeed = run({"--input", Path("recorded.txt").string(), "--seed", "8"});
  EXPECT_EQ(std::count(otherSeed.begin(), otherSeed.end(), '\n'), 1001);
  EXPECT_NE(otherSeed, recorded);
  const std::string shorter = run({"--input", Path("recorded.txt").string(), "--steps", "50"});
  // A shorter run must be an exact prefix of the longer one. An empty output would pass this too,
  // which the line count after it rules out.
  EXPECT_EQ(shorter, recorded.substr(0, shorter.size()));
  EXPECT_EQ(std::count(shorter.begin(), shorter.end(), '\n'), 51);
}

using GameTest = ReplayTest;

TEST_F(GameTest, WithoutInputThePiranhasSinkTheSubmarineAndNoneIsCounted) {
  const auto lines = TraceOf(kStartScript, 2000, {"--draws"});
  const int sinking = FirstLineWith(lines, "\"sinking\":1");
  const int gameOver = FirstLineWith(lines, "\"playState\":2");
  ASSERT_GT(sinking, kFirstPlayStep);
  // Also proves the order of events: play starts, the submarine begins to sink, then the game
  // ends.
  ASSERT_GT(gameOver, sinking + 300) << "the fade waits for more than 300 sinking steps";
  // The line that first shows playState 2 still holds the last play frame's draws; the game-over
  // screen is drawn one step later, so that line has to exist.
  ASSERT_LT(gameOver + 1, static_cast<int>(lines.size()));
  std::printf("a game without input reaches the game-over screen on step %d\n", gameOver + 1);

  // The fade's 32 steps run before it; the completing step has drawn alpha 248.
  const json::Value last = ParseLine(lines[gameOver]);
  // The fade starts at sinking frame 301, and its 32nd step is frame 301 + 31 = 332.
  EXPECT_EQ(last["sinkFrames"].Int(), 301 + 31);
  EXPECT_EQ(last["killCount"].Int(), 0);
  const json::Value& lastDraws = last["draws"];
  ASSERT_FALSE(lastDraws.items.empty());
  // The last quad drawn is the cover, with its colour at index 13. The alpha byte 0xF8 is 248.
  EXPECT_EQ(static_cast<uint32_t>(lastDraws.items.back()[13].number), 0xF8000000u);

  // The game-over screen: one black quad and the three texts.
  const json::Value screen = ParseLine(lines[gameOver + 1]);
  const json::Value& draws = screen["draws"];
  ASSERT_EQ(draws.items.size(), 4u);
  EXPECT_EQ(draws[0][0].text, "q");
  EXPECT_EQ(static_cast<uint32_t>(draws[0][13].number), 0xFF000000u);
  struct Text {
    int left, top, font;
    uint32_t color;
    std::string utf8;
  };
  const Text texts[3] = {
      {144, 128, 2, 0xFFFF0000u, "\xE3\x80\x80\xE6\xBD\x9C\xE6\xB0\xB4\xE8\x89\xA6\xE6\x92\x83"
                                 "\xE6\xB2\x88\xEF\xBC\x81"},  // "　潜水艦撃沈！"
      {144, 192, 2, 0xFFFF0000u, "\xE3\x80\x80\xE3\x80\x80 GAMEOVER"},  // "　　 GAMEOVER"
      {128, 320, 1, 0xFFFFFFFFu,
       "\xE3\x80\x80\xE5\x80\x92\xE3\x81\x97\xE3\x81\x9F\xE3\x83\x94\xE3\x83\xA9\xE3\x83\x8B"
       "\xE3\x82\xA2\xE3\x80\x80" "0\xE5\x8C\xB9"},  // "　倒したピラニア　0匹"
  };
  // Draw 0 is the black quad, so text i is draw 1 + i. The number of fields is asserted before
  // they are read by index.
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const json::Value& t = draws[1 + i];
    ASSERT_EQ(t.items.size(), 6u);
    EXPECT_EQ(t[0].text, "t");
    EXPECT_EQ(t[1].Int(), texts[i].left);
    EXPECT_EQ(t[2].Int(), texts[i].top);
    EXPECT_EQ(t[3].Int(), texts[i].font);
    EXPECT_EQ(static_cast<uint32_t>(t[4].number), texts[i].color);
    EXPECT_EQ(t[5].text, texts[i].utf8);
  }
}

TEST_F(GameTest, FiringIntoTheScheduleKillsPiranhasAndTheGameOverScreenCountsThem) {
  const auto lines = TraceOf(FightScript(), 3000, {"--draws"});
  const int gameOver = FirstLineWith(lines, "\"playState\":2");
  ASSERT_GT(gameOver, 0) << "the piranhas should win once the script lets go";
  ASSERT_LT(gameOver + 1, static_cast<int>(lines.size()));

  // Follows the count through the game. It may not fall from one step to the next, and after the
  // loop it holds the final value, which the game-over text must show.
  int64_t kills = 0;
  bool fired = false, hit = false;
  for (int step = kFirstPlayStep; step <= gameOver; ++step) {
    const json::Value line = ParseLine(lines[step]);
    ASSERT_GE(line["killCount"].Int(), kills) << "step " << step;
    kills = line["killCount"].Int();
    for (const json::Value& sound : line["sounds"].items) {
      // Sound 2 is taken as the shot and sound 1 as the hit; both must be heard at least once, so
      // a count that rises without them does not pass.
      fired = fired || sound.Int() == 2;
      hit = hit || sound.Int() == 1;
    }
  }
  EXPECT_TRUE(fired);
  EXPECT_TRUE(hit);
  EXPECT_GT(kills, 0);

  const json::Value screen = ParseLine(lines[gameOver + 1]);
  // The same sentence as in the game without input, with the final count in place of 0, in plain
  // digits without padding.
  const std::string expected = "\xE3\x80\x80\xE5\x80\x92\xE3\x81\x97\xE3\x81\x9F\xE3\x83\x94"
                               "\xE3\x83\xA9\xE3\x83\x8B\xE3\x82\xA2\xE3\x80\x80" +
                               std::to_string(kills) + "\xE5\x8C\xB9";
  const json::Value& draws = screen["draws"];
  ASSERT_EQ(draws.items.size(), 4u);
  EXPECT_EQ(draws[3][5].text, expected);
}

using ArgumentsTest = ReplayTest;

// The cases cover malformed and out-of-range numbers (4294967296 is 2^32, one past the largest
// 32-bit seed), an option without its value, a screenshot of step 0 or beyond the last step,
// unreadable or faulty scripts, and paths in folders that do not exist.
TEST_F(ArgumentsTest, BadUseEndsWithOneLineAndStatusTwoAndNoTraceLeft) {
  WriteFile(Path("badkey.txt"), "5 Jump\n");
  WriteFile(Path("backwards.txt"), "10 Z\n5\n");
  WriteFile(Path("zero.txt"), "0 Z\n");
  const std::string trace = Path("t.jsonl").string();
  const std::vector<std::vector<std::string>> cases = {
      {"--steps", "abc"},
      {"--steps", "-1"},
      {"--steps", "99999999999"},
      {"--seed", "4294967296"},
      {"--frobnicate"},
      {"--trace", trace, "--steps"},
      {"--shot", "12"},
      {"--shot", "0:a.bmp"},
      {"--shot", "7:"},
      {"--steps", "10", "--shot", "11:" + Path("a.bmp").string()},
      {"--shot", "5:" + Path("missing/a.bmp").string()},
      {"--input", Path("missing.txt").string(), "--trace", trace},
      {"--input", Path("badkey.txt").string(), "--trace", trace},
      {"--input", Path("backwards.txt").string(), "--trace", trace},
      {"--input", Path("zero.txt").string(), "--trace", trace},
      {"--input", dir_.string(), "--trace", trace},  // a folder
      {"--trace", Path("missing/t.jsonl").string()},
      {"--dir", Path("missing").string(), "--trace", trace},
  };
  for (const auto& args : cases) {
    std::string joined;
    for (const auto& a : args) joined += a + " ";
    SCOPED_TRACE(joined);
    const RunResult run = Replay(args);
    EXPECT_EQ(run.status, 2);
    // rfind with position 0 can match at the very start and nowhere else, so this is a prefix
    // test.
    EXPECT_EQ(run.err.rfind("nakrulen-replay: ", 0), 0u) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_TRUE(run.out.empty());
    // The cases share one trace path, so a file left by one would fail the later ones too; the
    // joined arguments in the first failure name the culprit.
    EXPECT_FALSE(fs::exists(trace)) << "no half-written trace";
    EXPECT_FALSE(fs::exists(Path("a.bmp")));
  }
}

TEST_F(ArgumentsTest, ZeroStepsGiveTheStartUpLineOnly) {
  const RunResult run = Replay({"--dir", kSourceDir, "--steps", "0", "--trace", "-"});
  ASSERT_EQ(run.status, 0) << run.err;
  // The whole output is compared, so a stray step line or message on standard output fails as
  // well.
  EXPECT_EQ(run.out,
            "{\"loaded\":{\"texture\":true,\"sounds\":[true,true,true,true,true,false,false,"
            "false,false,false,false,false,false,false,false,false],\"fonts\":[true,true,"
            "true]}}\n");
}

// An existing folder without resources is accepted and ends with status 0, whereas a --dir that
// does not exist is bad use with status 2.
TEST_F(ArgumentsTest, WithoutResourcesTheSlotsStayEmptyAndTheGameStillRuns) {
  const RunResult run = Replay({"--dir", dir_.string(), "--steps", "3", "--trace", "-"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out.rfind("{\"loaded\":{\"texture\":false,\"sounds\":[false,", 0), 0u)
      << run.out.substr(0, 200);
  // The start-up line and three steps.
  EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 4);
}

TEST_F(ArgumentsTest, APlayOfAnEmptySlotIsStillListed) {
  // Without res/ every slot is empty, yet the title's start still calls for sound 0.
  WriteFile(Path("script.txt"), kStartScript);
  const RunResult run = Replay({"--dir", dir_.string(), "--steps", "104", "--input",
                                Path("script.txt").string(), "--trace", "-"});
  ASSERT_EQ(run.status, 0) << run.err;
  std::vector<std::string> lines;
  std::istringstream text(run.out);
  for (std::string line; std::getline(text, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), 105u);
  const json::Value press = ParseLine(lines[103]);
  // The trace lists the sound the game asks for, whether or not its slot holds one, so traces with
  // and without resources agree on this.
  ASSERT_EQ(press["sounds"].items.size(), 1u);
  EXPECT_EQ(press["sounds"][0].Int(), 0);
}

}  // namespace
}  // namespace replay_test
