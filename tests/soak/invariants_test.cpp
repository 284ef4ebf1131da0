// SPDX-License-Identifier: MIT
// The soak's invariant checker and trace reader: every invariant catches a step that breaks
// it (and only such steps), and trace lines are read back exactly or refused.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "tools/soak/invariants.h"
#include "tools/soak/trace_reader.h"

using soak::InvariantChecker;
using soak::ObjectView;
using soak::StepView;
using soak::TraceLine;

namespace {

// Builds one object with finite position and scale. In values, index 0 is x, 1 is y, 3 is vx and 9
// is the strength, as the failure texts below name them.
ObjectView Object(int32_t slot, int32_t kind, int32_t state, float x, float y) {
  ObjectView o;
  o.slot = slot;
  o.kind = kind;
  o.state = state;
  o.values[0] = x;
  o.values[1] = y;
  o.values[5] = o.values[6] = 1.0f;  // scale
  return o;
}

// The object list and objectCount are separate fields of the step, so they are set together here;
// a test that changes only one would describe a step that contradicts itself.
void SetObjects(StepView& s, std::vector<ObjectView> objects) {
  s.objects = std::move(objects);
  s.objectCount = s.objects.size();
}

// A step in the middle of a game: the submarine, a darting piranha and a torpedo.
StepView Playing(int64_t step) {
  StepView s;
  s.step = step;
  s.scene = 1;
  s.playState = 1;
  s.playFrame = 500;
  s.scrollX = -160;
  s.health = 600;
  s.killCount = 2;
  // Slot 0 must hold the submarine, kind 0, while a game is played. Kind 2 is the piranha, here in
  // state 3, and kind 1 the torpedo, whose state has to be 0. Slots are listed in rising order.
  SetObjects(s, {Object(0, 0, 0, 0.0f, -120.0f), Object(1, 2, 3, 40.0f, -100.0f),
                 Object(2, 1, 0, 10.0f, -128.0f)});
  return s;
}

// Two changes to otherwise valid steps and a part of the message expected for the second. The
// first change sets up what the second is compared with, such as an earlier kill count.
struct Case {
  const char* name;
  std::function<void(StepView&)> before;  // the first of two steps
  std::function<void(StepView&)> after;   // the second, which is checked
  const char* failure;                    // nullptr: both steps keep every invariant
};

// Leaves a step as Playing made it, for cases that break or stretch only the second step.
void Nothing(StepView&) {}

TEST(SoakInvariants, EachInvariantCatchesAStepThatBreaksIt) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const Case cases[] = {
      {"health above the maximum", Nothing, [](StepView& s) { s.health = 766; },
       "step 3: health 766 is outside 0..765"},
      {"health below zero", Nothing, [](StepView& s) { s.health = -1; }, "health -1"},
      {"scroll right of 0", Nothing, [](StepView& s) { s.scrollX = 1; }, "scrollX 1 is outside"},
      {"scroll left of -640", Nothing, [](StepView& s) { s.scrollX = -641; }, "scrollX -641"},
      {"fade level 256", Nothing, [](StepView& s) { s.fadeLevel = 256; }, "fadeLevel 256"},
      {"scene 2", Nothing, [](StepView& s) { s.scene = 2; }, "scene 2 is outside 0..1"},
      {"title state 3", Nothing, [](StepView& s) { s.titleState = 3; }, "titleState 3"},
      {"play state -1", Nothing, [](StepView& s) { s.playState = -1; }, "playState -1"},
      {"sound slot 5", Nothing, [](StepView& s) { s.sounds = {1, 5}; }, "sound slot played 5"},
      {"1025 objects", Nothing,
       [](StepView& s) {
         std::vector<ObjectView> all;
         // Slot 0 stays the submarine, so that the number of objects is what the expected message
         // speaks of.
         for (int i = 0; i < 1025; ++i) all.push_back(Object(i, i == 0 ? 0 : 3, 0, 0, -100));
         SetObjects(s, all);
       },
       "1025 active objects"},
      {"a slot listed twice", Nothing, [](StepView& s) { s.objects[2].slot = 1; },
       "slot 1 (kind 1) is out of order"},
      {"slot 1024", Nothing, [](StepView& s) { s.objects[2].slot = 1024; }, "outside 0..1023"},
      {"kind 5", Nothing, [](StepView& s) { s.objects[2].kind = 5; }, "has no such kind"},
      {"kind -1", Nothing, [](StepView& s) { s.objects[2].kind = -1; }, "has no such kind"},
      {"piranha state 1", Nothing, [](StepView& s) { s.objects[1].state = 1; },
       "slot 1 (kind 2) has state 1"},
      {"piranha state 6", Nothing, [](StepView& s) { s.objects[1].state = 6; }, "has state 6"},
      {"torpedo with a state", Nothing, [](StepView& s) { s.objects[2].state = 3; },
       "slot 2 (kind 1) has state 3"},
      {"NaN velocity", Nothing, [&](StepView& s) { s.objects[1].values[3] = nan; },
       "slot 1 (kind 2) vx is not finite"},
      {"infinite strength", Nothing, [&](StepView& s) { s.objects[1].values[9] = -inf; },
       "strength is not finite"},
      {"NaN submarine x", Nothing, [&](StepView& s) { s.objects[0].values[0] = nan; },
       "slot 0 (kind 0) x is not finite"},
      {"submarine right of 288", Nothing, [](StepView& s) { s.objects[0].values[0] = 288.5f; },
       "the submarine's x 288.5 is outside -608..288"},
      {"submarine left of -608", Nothing, [](StepView& s) { s.objects[0].values[0] = -609; },
       "the submarine's x -609"},
      {"submarine above -16", Nothing, [](StepView& s) { s.objects[0].values[1] = -15.5f; },
       "the submarine's y -15.5 is outside -208..-16"},
      {"submarine below -208", Nothing, [](StepView& s) { s.objects[0].values[1] = -208.5f; },
       "the submarine's y -208.5"},
      {"no submarine while playing", Nothing,
       [](StepView& s) { SetObjects(s, {Object(1, 2, 0, 0, -100)}); },
       "slot 0 is not the submarine while playing"},
      {"a piranha in slot 0 while playing", Nothing, [](StepView& s) { s.objects[0].kind = 2; },
       "slot 0 is not the submarine"},
      {"a second submarine", Nothing, [](StepView& s) { s.objects[2].kind = 0; },
       "slot 2 (kind 0) is a second submarine"},
      {"kills fall within a game", [](StepView& s) { s.killCount = 5; },
       [](StepView& s) { s.killCount = 4; }, "killCount fell from 5 to 4 within a game"},
      {"kills fall on the game-over screen", [](StepView& s) { s.playState = 2; },
       [](StepView& s) {
         s.playState = 2;
         // The steps before had 2 kills. On the game-over screen the count may not fall either; it
         // may drop only when a new game starts.
         s.killCount = 0;
       },
       "killCount fell from 2 to 0"},
      {"a new game with kills already", [](StepView& s) { s.playState = 0; },
       [](StepView& s) { s.killCount = 3; }, "a new game starts with killCount 3"},
      {"a step skipped", Nothing, [](StepView& s) { s.step = 4; }, "step 4: comes after step 2"},
      // Steps that keep every invariant.
      {"the limits themselves", Nothing,
       [](StepView& s) {
         // Together with the next case this covers both ends of the ranges, which all count as
         // allowed; one step beyond each of them is refused above.
         s.health = 765;
         s.scrollX = -640;
         s.fadeLevel = 255;
         s.objects[0].values[0] = 288;
         s.objects[0].values[1] = -16;
       },
       nullptr},
      {"the other limits", Nothing,
       [](StepView& s) {
         s.health = 0;
         s.scrollX = 0;
         s.objects[0].values[0] = -608;
         s.objects[0].values[1] = -208;
       },
       nullptr},
      {"all 1024 slots active", Nothing,
       [](StepView& s) {
         std::vector<ObjectView> all;
         // A full pool is valid while playing, and 5 is a valid piranha state, whereas 1 and 6 are
         // refused above.
         for (int i = 0; i < 1024; ++i) all.push_back(Object(i, i == 0 ? 0 : 2, i == 0 ? 0 : 5, 0, -100));
         SetObjects(s, all);
       },
       nullptr},
      {"kills back to 0 when a new game starts",
       [](StepView& s) {
         s.playState = 0;  // the step the title handed over: the last game's count stays
         s.killCount = 7;
       },
       [](StepView& s) { s.killCount = 0; }, nullptr},
      {"a frozen pool on the game-over screen may hold anything in range",
       [](StepView& s) { s.playState = 2; },
       [](StepView& s) {
         s.playState = 2;
         // There is no submarine in slot 0, and the piranha lies outside the submarine's range.
         // Neither matters here, because those rules hold for the submarine and for slot 0 while
         // playing.
         SetObjects(s, {Object(3, 2, 4, 500.0f, 100.0f)});
       },
       nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The checker remembers the step before, so each case needs its own; otherwise step 1 would
    // seem to follow step 3 of the previous case.
    InvariantChecker checker;
    std::string failure;
    StepView start = Playing(1);  // the first step of a game
    // A game has to start with no kills. The 2 kills of the next step are then a rise, which is
    // allowed.
    start.killCount = 0;
    ASSERT_TRUE(checker.Check(start, failure)) << failure;
    StepView first = Playing(2);
    c.before(first);
    // The first of the two steps must pass, so that a failure can come only from the change made
    // to the second.
    ASSERT_TRUE(checker.Check(first, failure)) << failure;
    StepView second = Playing(3);
    c.after(second);
    const bool kept = checker.Check(second, failure);
    if (c.failure == nullptr) {
      EXPECT_TRUE(kept) << failure;
    } else {
      EXPECT_FALSE(kept);
      // Only a part of the message is compared, so a case can leave out the step number or the
      // range.
      EXPECT_NE(failure.find(c.failure), std::string::npos) << failure;
    }
  }
}

TEST(SoakInvariants, FiguresCountGamesAndStepsWithAFullPool) {
  InvariantChecker checker;
  std::string failure;
  int64_t number = 0;
  // Feeds one step with the given number of objects. Steps are numbered here without gaps, since
  // the checker refuses a skipped one. The assertion leaves only the lambda, so the steps after a
  // failure still run.
  auto step = [&](int32_t scene, int32_t playState, size_t objects, int32_t kills) {
    StepView s = Playing(++number);
    s.scene = scene;
    s.playState = playState;
    s.killCount = kills;
    std::vector<ObjectView> all;
    for (size_t i = 0; i < objects; ++i)
      all.push_back(Object(static_cast<int32_t>(i), i == 0 ? 0 : 2, 0, 0, -100));
    SetObjects(s, all);
    ASSERT_TRUE(checker.Check(s, failure)) << failure;
  };
  step(0, 0, 0, 0);        // title
  step(1, 1, 1, 0);        // a game starts
  step(1, 1, 1024, 3);     // full while playing
  step(1, 2, 1024, 3);     // game over, still full
  step(1, 2, 1024, 3);
  // The pool stays full after the game until the next one resets it. Such steps count as full, but
  // neither as playing nor as game over.
  step(0, 0, 1024, 3);     // the title, the pool not reset yet
  // Without this step in state 0 the fall from 3 kills to 0 on the next line would break the rule
  // for a running game.
  step(1, 0, 1024, 3);     // handed over to the play scene
  step(1, 1, 1, 0);        // the next game
  const soak::SoakFigures& f = checker.figures();
  EXPECT_EQ(f.steps, 8);
  EXPECT_EQ(f.gamesStarted, 2);
  EXPECT_EQ(f.gamesOver, 1);
  // Five steps have 1024 objects: one while playing, two on the game-over screen, one on the title
  // and one at the hand-over.
  EXPECT_EQ(f.fullPoolSteps, 5);
  EXPECT_EQ(f.fullPoolPlayingSteps, 1);
  EXPECT_EQ(f.fullPoolGameOverSteps, 2);
  EXPECT_EQ(f.mostActivePlaying, 1024);
  EXPECT_EQ(f.mostKills, 3);
}

// The pieces join into a single line without breaks. Each object is an array of 25 numbers, the
// first three being slot, kind and side, and values starts at the sixth. An exponent, nested input
// and escaped quotes are there to exercise the reader.
const char kStepLine[] =
    R"({"step":7,"scene":1,"titleState":0,"titleCounter":0,"playState":1,"playFrame":12,)"
    R"("fadeLevel":0,"backdropCycle":3,"scrollX":-161,"health":765,"sinking":0,)"
    R"("sinkFrames":0,"killCount":0,"surfaceTick":2,"input":{"direction":6,)"
    R"("buttons":[1,0,0,0],"pressed":{"direction":5,"buttons":[1,0,0,0]}},"sounds":[2,2],)"
    R"("objects":[[0,0,1,0,7,-0.5,-120,0,0.36,0,1,1,0,0,0,0,1,0,-1,1,1,62,30,4294967295,0],)"
    R"([5,1,2,0,1,8.25e-1,-128,-8,1.5,0,1,1,0,0,0,0,1,0,-1,1,161,14,6,4294967295,1]],)"
    R"("draws":[["q",1,2,3,4,5,6,7,8,0,0,1,1,4294967295,0,0,0],["t",1,2,0,255,"a \"b\""]]})";

TEST(SoakTrace, AStepLineIsReadBackExactly) {
  StepView s;
  std::string error;
  ASSERT_EQ(soak::ReadTraceLine(kStepLine, s, error), TraceLine::Step) << error;
  EXPECT_EQ(s.step, 7);
  EXPECT_EQ(s.scene, 1);
  EXPECT_EQ(s.playState, 1);
  EXPECT_EQ(s.playFrame, 12);
  EXPECT_EQ(s.scrollX, -161);
  EXPECT_EQ(s.health, 765);
  EXPECT_EQ(s.sounds, (std::vector<int32_t>{2, 2}));
  ASSERT_EQ(s.objectCount, 2u);
  EXPECT_EQ(s.objects[0].slot, 0);
  EXPECT_EQ(s.objects[0].side, 1);
  EXPECT_EQ(s.objects[0].x(), -0.5f);
  // The ninth number of the array is values[3], and it must come back as the same float that the
  // literal 0.36f gives.
  EXPECT_EQ(s.objects[0].values[3], 0.36f);
  EXPECT_EQ(s.objects[1].slot, 5);
  EXPECT_EQ(s.objects[1].kind, 1);
  EXPECT_EQ(s.objects[1].values[0], 0.825f);
  EXPECT_EQ(s.objects[1].values[2], -8.0f);

  // The other kind of line the reader accepts is told apart by its result and is not reported as
  // an error.
  EXPECT_EQ(soak::ReadTraceLine(R"({"loaded":{"texture":false,"sounds":[true],"fonts":[]}})", s,
                                error),
            TraceLine::Loaded);
}

TEST(SoakTrace, ValuesThatAreNotFiniteFailTheCheck) {
  std::string line = kStepLine;
  // Both are read without an error and refused only by the checker: null stands in place of a
  // number, and 1e39 is beyond the largest float, about 3.4e38.
  for (const char* replacement : {"null", "1e39"}) {
    SCOPED_TRACE(replacement);
    std::string bad = line;
    // The first 0.36 in the line is the vx of the object in slot 0, which the expected message
    // names.
    bad.replace(bad.find("0.36"), 4, replacement);
    StepView s;
    std::string error, failure;
    ASSERT_EQ(soak::ReadTraceLine(bad, s, error), TraceLine::Step) << error;
    EXPECT_FALSE(std::isfinite(s.objects[0].values[3]));
    InvariantChecker checker;
    // The line is step 7, so steps 1 to 6 have to come first; otherwise the checker could complain
    // about the gap instead of the value.
    for (int64_t step = 1; step < 7; ++step) {
      StepView earlier = Playing(step);
      // The line has 0 kills. With the 2 that Playing sets, the count would fall within the game
      // and break another rule.
      earlier.killCount = 0;
      ASSERT_TRUE(checker.Check(earlier, failure)) << failure;
    }
    EXPECT_FALSE(checker.Check(s, failure));
    EXPECT_NE(failure.find("step 7: slot 0 (kind 0) vx is not finite"), std::string::npos)
        << failure;
  }
}

TEST(SoakTrace, LinesThatAreNotStepLinesAreRefused) {
  const std::string good = kStepLine;
  // Cuts out the first occurrence of a part. The part must be in the line: if it is not found,
  // erase throws and the test fails.
  auto without = [&](const std::string& part) {
    std::string line = good;
    line.erase(line.find(part), part.size());
    return line;
  };
  auto replaced = [&](const std::string& from, const std::string& to) {
    std::string line = good;
    line.replace(line.find(from), from.size(), to);
    return line;
  };
  // Each line is paired with a part of the error expected for it. Cutting two numbers from the
  // last object leaves 23 of 25. A null slot is refused by the reader, unlike the null velocity
  // above, because a slot has to be a whole number.
  const std::pair<std::string, const char*> cases[] = {
      {"", "not a JSON object"},
      {"{", "not a JSON object"},
      {"[1,2]", "not a JSON object"},
      {"{}", "no step number"},
      {good.substr(0, good.size() / 2), ""},
      {good + "x", "more after the JSON object"},
      {without(R"("health":765,)"), "no whole number \"health\""},
      {replaced(R"("health":765)", R"("health":76.5)"), "no whole number \"health\""},
      {replaced(R"("health":765)", R"("health":"765")"), "no whole number \"health\""},
      {replaced(R"("step":7)", R"("step":0)"), "no step number"},
      {replaced(R"(,4294967295,1]])", R"(]])"), "an object that is not an array of 25"},
      {replaced(R"([5,1,2,)", R"([null,1,2,)"), "an object that is not an array of 25"},
      {replaced(R"("sounds":[2,2])", R"("sounds":[2.5])"), "a sound that is not a whole"},
      {without(R"("sounds":[2,2],)"), "no \"sounds\" or \"objects\" array"},
  };
  for (const auto& [line, reason] : cases) {
    // A step line is long, so only its first 60 characters go into the trace; a shorter line is
    // shown whole.
    SCOPED_TRACE(line.substr(0, 60));
    StepView s;
    std::string error;
    EXPECT_EQ(soak::ReadTraceLine(line, s, error), TraceLine::Bad);
    EXPECT_NE(error.find(reason), std::string::npos) << error;
  }
}

}  // namespace
