// Puts the game's globals back to their program-start values between tests, the way a
// fresh process would have them. The objects they pointed at belonged to the previous
// test's platform, so the pointers are simply dropped.
#pragma once

#include "app/state/shell_state.h"
#include "app/options.h"
#include "audio/sound.h"
#include "gfx/quad_renderer.h"
#include "gfx/render_device.h"
#include "gfx/text.h"
#include "input/input.h"
#include "scenes/sequencer.h"

inline void ResetGameGlobals() {
  ResetAppState();
  gameOptions = {};
  direct3D = nullptr;
  renderDevice = nullptr;
  frameSprite = nullptr;
  desktopMode = {};
  presentParameters = {};
  for (TextureSlot& slot : textureSlots) slot = {};
  for (platform::gfx::Font*& font : fonts) font = nullptr;
  ResetRenderParams();
  InputState = {};
  directInput = nullptr;
  keyboardDevice = nullptr;
  soundDevice = nullptr;
  for (SoundSlot& slot : soundSlots) slot = nullptr;
  musicPerformance = nullptr;
  musicLoader = nullptr;
  ResetSceneState();
}
