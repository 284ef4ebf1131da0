#include "tools/replay/headless_game.h"

#include <ctime>

#include "app/app.h"
#include "app/resources.h"
#include "audio/sound.h"

namespace replay {

std::vector<int> stepSounds;
void RecordSound(int32_t slot) { stepSounds.push_back(slot); }

bool StartHeadlessGame(platform::memory::MemoryPlatform& memory,
                       const platform::Platform& installed, uint32_t seed, bool keepDraws) {
  if (keepDraws) {
    memory.SetLogging(false);
  } else {
    memory.SetRecording(false);
  }
  memory.clock.SetCalendarTime(static_cast<std::time_t>(seed));
  memory.dialogs.SetScript({IdStart});  // START, with the window mode the dialog selects
  platform::Install(installed);
  if (!StartUp()) {
    platform::Uninstall();
    return false;
  }
  // The application is active from the first step on.
  platform::Message message;
  memory.windows.PostActivate(true);
  while (installed.windows->PeekMessage(message)) {
    installed.windows->TranslateMessage(message);
    installed.windows->DispatchMessage(message);
  }
  appActive = true;
  // The mouse stays at the client area's top-left corner.
  memory.cursor.SetPosition(memory.windows.ClientToScreen(mainWindow, {0, 0}));
  stepSounds.reserve(64);
  playSoundListener = RecordSound;
  return true;
}

void RunHeadlessStep(platform::memory::MemoryPlatform& memory,
                     const inputscript::KeyState& keys) {
  memory.input.SetKeys(keys);
  memory.sound.ClearPlays();  // kept only while draws are kept, and never read
  stepSounds.clear();
  RunStep();
}

}  // namespace replay
