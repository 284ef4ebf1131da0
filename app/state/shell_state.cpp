// The shell's globals, which the graphics, input and sound modules read (the main window,
// activation, the display mode and the frame clock).
#include "app/app.h"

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
