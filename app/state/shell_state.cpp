/*
 * Defines the shell's shared globals; ResetAppState must repeat each initial value given here.
 */
#include "app/state/shell_state.h"

platform::WindowHandle mainWindow = 0;
bool appActive = false;
int32_t DisplayMode = 1;
uint32_t lastTime = 0;
int32_t stepAccumulator = 0;

void ResetAppState() {
  mainWindow = 0;
  appActive = false;
  DisplayMode = 1;
  lastTime = 0;
  stepAccumulator = 0;
}
