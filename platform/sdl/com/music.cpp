/*
 * Creates silent music objects on the heap, each of which ends itself on Release.
 */
#include "platform/sdl/com/music.h"

namespace platform::sdl {

namespace {

class SilentPerformance final : public music::Performance {
 public:
  // Device and window are ignored; the flag set here is what lets AddPort succeed.
  Result Init(sound::Device*, WindowHandle) override {
    initialised_ = true;
    return Ok;
  }
  // A port needs an initialised performance.
  Result AddPort() override { return initialised_ ? Ok : Fail; }
  Result Stop() override { return Ok; }
  // The object must come from new, and its pointer is dead afterwards.
  void Release() override { delete this; }

 private:
  bool initialised_ = false;
};

class SilentLoader final : public music::Loader {
 public:
  void Release() override { delete this; }
};

}  // namespace

music::Performance* CreateMusicPerformance() { return new SilentPerformance; }
music::Loader* CreateMusicLoader() { return new SilentLoader; }

}  // namespace platform::sdl
