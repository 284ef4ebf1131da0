// SPDX-License-Identifier: MIT
// The notes the behaviour pass keeps (free slots, the slots of each side) must make
// spawning and the overlap search give exactly what scanning every slot gives: whole games
// are played both ways from the same seed and must agree byte for byte after every step.
#include <vector>

#include "game/pass_index.h"
#include "game/random.h"
#include "tests/game/game_fixture.h"
#include "tests/game/long_game.h"

namespace {

uint64_t PoolHash() {
  const auto* bytes = reinterpret_cast<const unsigned char*>(&ObjectPool);
  uint64_t hash = 14695981039346656037ull;
  for (size_t i = 0; i < sizeof ObjectPool; ++i) hash = (hash ^ bytes[i]) * 1099511628211ull;
  return hash;
}

struct Game {
  bool fullPool;  // start from a long game's full pool, kept topped up
  int steps;
};

struct Outcome {
  std::vector<uint64_t> hashes;
  int32_t kills = 0;
  int32_t bites = 0;
  int32_t fullSteps = 0;
};

Outcome Play(const Game& game, bool indexed) {
  passIndexEnabled = indexed;
  rng::srand(99);
  if (game.fullPool) {
    long_game::Build(3);
  } else {
    std::memset(&ObjectPool, 0, sizeof ObjectPool);
    ResetObjectPool();
    SpawnObject(0.0f, -120.0f, 0.0f, Submarine, 1, 0, 0.0f);
  }
  Outcome outcome;
  int32_t health = ObjectPool.health;
  for (int step = 1; step <= game.steps; ++step) {
    InputState.current.direction = static_cast<int8_t>(1 + (step / 53) % 9);
    InputState.pressed.buttonA = step % 5 == 0;
    InputState.pressed.buttonB = step % 211 == 0;
    if (ObjectPool.health < 100) ObjectPool.health = 765;  // keep it playing
    health = ObjectPool.health;
    UpdateObjects();
    outcome.bites += ObjectPool.health < health;
    int32_t free = 0;
    for (const GameObject& o : ObjectPool.slots) free += !o.active;
    outcome.fullSteps += free == 0;
    // Piranhas from both sides, more often than the play scene sends them.
    if (game.fullPool ? free > 0 : step % 12 == 0) {
      const int32_t side = rng::rand() % 2;
      const float y = static_cast<float>(-32 - rng::rand() % 220);
      const float x = static_cast<float>(side == 0 ? ObjectPool.scrollX - 128
                                                   : ObjectPool.scrollX + 448);
      SpawnObject(x, y, 0.0f, Piranha, 3, 0, static_cast<float>(1 + step / 1500));
    }
    outcome.hashes.push_back(PoolHash());
  }
  outcome.kills = ObjectPool.killCount;
  passIndexEnabled = true;
  return outcome;
}

using PassIndexTest = GameTest;

TEST_F(PassIndexTest, NotedAndScannedPassesPlayTheSameGames) {
  const Game games[] = {{false, 4000}, {true, 600}};
  for (const Game& game : games) {
    SCOPED_TRACE(game.fullPool ? "full pool" : "from the start");
    const Outcome scanned = Play(game, false);
    const Outcome noted = Play(game, true);
    ASSERT_EQ(scanned.hashes.size(), noted.hashes.size());
    for (size_t step = 0; step < scanned.hashes.size(); ++step)
      ASSERT_EQ(scanned.hashes[step], noted.hashes[step]) << "first difference in step "
                                                          << step + 1;
    // The games were eventful: kills, bites, and for the full pool, full steps.
    EXPECT_GT(noted.kills, 10);
    EXPECT_GT(noted.bites, 5);
    if (game.fullPool) {
      EXPECT_GT(noted.fullSteps, 100);
    }
  }
}

}  // namespace
