#include "app/out_of_memory.h"

#include <cstddef>
#include <memory>
#include <new>

#include "app/app.h"
#include "platform/platform.h"

namespace {

// Address space for the box's window, its font and its texts. Never written, it holds no
// memory of the machine until it is given back.
constexpr size_t kReserveBytes = size_t{8} << 20;

}  // namespace

int RunWinMain() {
  std::unique_ptr<char[]> reserve(new (std::nothrow) char[kReserveBytes]);
  try {
    return WinMain(1, 0, "", 1);
  } catch (const std::bad_alloc&) {
    reserve.reset();
  }
  try {
    platform::Dialogs().MessageBox(kOutOfMemoryText, nullptr);
  } catch (const std::bad_alloc&) {
    // Not even the box could be shown; the status still says it.
  }
  return 1;
}
