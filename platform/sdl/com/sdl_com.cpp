/*
 * Counts COM users and creates music objects on request, whatever the count is.
 */
#include "platform/sdl/com/sdl_com.h"

#include "platform/sdl/com/music.h"

namespace platform::sdl {

Result SdlCom::CoInitialize() {
  ++users_;
  return Ok;
}

void SdlCom::CoUninitialize() {
  if (users_ > 0) --users_;
}

Result SdlCom::CoCreateInstance(music::ObjectClass objectClass, void** object) {
  if (object == nullptr) return Fail;
  switch (objectClass) {
    // The void pointer holds a music::Performance*, so it must be cast back to exactly that type.
    case music::ObjectClass::Performance:
      *object = CreateMusicPerformance();
      return Ok;
    case music::ObjectClass::Loader:
      *object = CreateMusicLoader();
      return Ok;
  }
  *object = nullptr;
  return NoInterface;
}

}  // namespace platform::sdl
