/*
 * Copies the game's globals and the step's recorded sounds into a StepView that the caller can
 * reuse from step to step, packing the active pool slots at the front of its object list.
 */
#include "tools/soak/game_view.h"

#include <cstring>

#include "game/object_pool.h"
#include "scenes/play.h"
#include "scenes/sequencer.h"
#include "scenes/title.h"
#include "tools/replay/headless_game.h"

namespace soak {

void ViewGame(int64_t number, StepView& step) {
  step.step = number;
  step.scene = currentScene;
  step.titleState = titleState;
  step.playState = playState;
  step.playFrame = playFrame;
  step.fadeLevel = fadeLevel;
  step.scrollX = ObjectPool.scrollX;
  step.health = ObjectPool.health;
  step.sinking = ObjectPool.sinking != 0 ? 1 : 0;
  step.sinkFrames = ObjectPool.sinkFrames;
  step.killCount = ObjectPool.killCount;
  // Replaces the sounds of the step before.
  step.sounds.assign(replay::stepSounds.begin(), replay::stepSounds.end());
  // Filled in place: this runs after every step, also in unoptimised sanitizer builds.
  if (step.objects.size() < PoolSize) step.objects.resize(PoolSize);
  ObjectView* out = step.objects.data();
  size_t count = 0;
  for (int slot = 0; slot < PoolSize; ++slot) {
    const GameObject& o = ObjectPool.slots[slot];
    if (!o.active) continue;
    // A reused entry still holds an older object, so each of its fields is overwritten.
    ObjectView& view = out[count++];
    view.slot = slot;
    view.kind = o.kind;
    view.side = o.side;
    view.state = o.state;
    // The order is fixed by ObjectView: x() and y() read entries 0 and 1.
    const float values[10] = {o.x,      o.y,      o.z,     o.vx,      o.vy,
                              o.scaleX, o.scaleY, o.angle, o.heading, o.strength};
    std::memcpy(view.values, values, sizeof values);
  }
  step.objectCount = count;
}

}  // namespace soak
