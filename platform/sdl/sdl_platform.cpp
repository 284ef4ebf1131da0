// SPDX-License-Identifier: MIT
// The platform over SDL: starts SDL and owns one object of each service.
#include "platform/sdl/sdl_platform.h"

#include <SDL.h>

#include <cstring>
#include <memory>
#include <string>

#include "platform/sdl/clock/sdl_clock.h"
#include "platform/sdl/com/sdl_com.h"
#include "platform/sdl/cursor/sdl_cursor.h"
#include "platform/sdl/dialog/sdl_dialogs.h"
#include "platform/sdl/graphics/renderer_choice.h"
#include "platform/sdl/target.h"
#include "platform/sdl/text/messages.h"
#include "platform/sdl/window/sdl_windows.h"

namespace platform::sdl {

namespace {

constexpr uint32_t Subsystems = SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER;

// Starts SDL's video, events and timer; false (after saying why, once) when there is no
// display to show anything on.
bool StartVideo() {
  // The signals that ask the game to end are ours (target::CatchQuitSignals), not SDL's.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // Closing the last window is the window's business (Destroy), not a quit request.
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  // A borderless desktop-sized window stays up when another application is activated.
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  // A click into an inactive window (the dialog) acts at once.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  // Software-rendered windows (the dialog, the reference device) go to the screen directly,
  // not through an OpenGL texture.
  SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
  target::ChooseWindowDecorations();
  std::string reason;
  target::VideoStarting();
  if (SDL_InitSubSystem(Subsystems) == 0) {
    // Without any display SDL falls back to a driver whose windows nobody can see: a dialog
    // there would wait for ever. Only a user who asks for such a driver gets it.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    const bool unseen = driver != nullptr && (std::strcmp(driver, "offscreen") == 0 ||
                                              std::strcmp(driver, "dummy") == 0);
    if (!unseen || (asked != nullptr && *asked != '\0')) {
      // The game reads keys, never text: no input method in between.
      SDL_StopTextInput();
      return true;
    }
    SDL_QuitSubSystem(Subsystems);
    reason = std::string("only the ") + driver + " video driver, which shows nothing, could start";
  } else {
    reason = SDL_GetError();
  }
  TellUser("no display found (SDL: " + reason + "); run it in a graphical session or set DISPLAY");
  // The clock and the event queue still work without video.
  SDL_InitSubSystem(SDL_INIT_EVENTS | SDL_INIT_TIMER);
  return false;
}

class SdlServices final : public SdlPlatform {
 public:
  explicit SdlServices(const PlatformOptions& options)
      : programNamed_(options.programName),
        video_(StartVideo()),
        // A user who picks the software renderer gets no OpenGL at all: not even the
        // window is made for it, so no GL driver is loaded.
        windows_(video_, options.integerScale, options.iconFiles,
                 ChosenRenderer(options.rendererVariable) != RendererChoice::Software),
        dialogs_(video_, windows_.Queue()),
        cursor_(windows_.Windows(), video_),
        graphics_(SdlGraphics::Devices::Windowed, options.rendererVariable) {}

  Platform Services() override {
    return {&windows_, &dialogs_, &clock_, &cursor_, &com_, &graphics_, &input_, &sound_};
  }

 private:
  // Declared first so that it is destroyed last: SDL stops after the windows are gone.
  struct SubsystemsGuard {
    ~SubsystemsGuard() { SDL_QuitSubSystem(Subsystems); }
  } guard_;
  // The program's name is set before anything can be said.
  struct ProgramNamed {
    explicit ProgramNamed(const std::string& name) { SetProgramName(name); }
  } programNamed_;
  // Ctrl+C, kill and a closed terminal end the game as its window's close box does, for as
  // long as the platform runs.
  struct QuitSignals {
    QuitSignals() { target::CatchQuitSignals(); }
    ~QuitSignals() { target::ReleaseQuitSignals(); }
    QuitSignals(const QuitSignals&) = delete;
    QuitSignals& operator=(const QuitSignals&) = delete;
  } quitSignals_;
  bool video_;
  SdlWindows windows_;
  SdlDialogs dialogs_;
  SdlClock clock_;
  SdlCursor cursor_;
  SdlCom com_;
  SdlGraphics graphics_;
  SdlInput input_;
  SdlSound sound_;
};

}  // namespace

std::unique_ptr<SdlPlatform> CreatePlatform(const PlatformOptions& options) {
  return std::make_unique<SdlServices>(options);
}

std::unique_ptr<GraphicsService> CreateOffscreenGraphics(const std::string& programName) {
  SetProgramName(programName);
  return std::make_unique<SdlGraphics>(SdlGraphics::Devices::Offscreen);
}

}  // namespace platform::sdl
