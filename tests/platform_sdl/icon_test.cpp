// SPDX-License-Identifier: MIT
// The window icon is read as the sprite sheet is, by the game's own BMP loader: a window of
// a class with the icon shows its pixels (the X server's _NET_WM_ICON), and a file that is
// no icon (a FIFO that nobody writes to, an image declared far larger than an icon, a file
// that is missing) gives no icon at once.
#include <SDL.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "platform/sdl/window/window_registry.h"
#include "tests/platform_sdl/sdl_test_support.h"
#include "tests/support/scratch_dir.h"

// Xlib's macros (None, Bool, Status...) clash with names above: it comes last, and with it
// SDL's window-system header, which includes it.
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

intptr_t QuietProc(platform::WindowHandle, uint32_t, uintptr_t, intptr_t) { return 0; }

void Put(std::string& bytes, size_t at, uint32_t value, int size = 4) {
  for (int i = 0; i < size; ++i) bytes[at + i] = static_cast<char>(value >> (8 * i));
}

// A 24-bit BMP of width x height whose pixels are given top row first as 0xRRGGBB; with
// runLength an 8-bit run-length one that skips every pixel.
std::string Bmp(int32_t width, int32_t height, const std::vector<uint32_t>& rgb,
                bool runLength = false) {
  const size_t row = (static_cast<size_t>(width) * 3 + 3) / 4 * 4;
  const size_t palette = runLength ? 1024 : 0;
  const size_t pixels = runLength ? 2 : row * height;
  std::string bytes(54 + palette + pixels, '\0');
  bytes[0] = 'B';
  bytes[1] = 'M';
  Put(bytes, 2, static_cast<uint32_t>(bytes.size()));
  Put(bytes, 10, static_cast<uint32_t>(54 + palette));
  Put(bytes, 14, 40);
  Put(bytes, 18, static_cast<uint32_t>(width));
  Put(bytes, 22, static_cast<uint32_t>(height));
  Put(bytes, 26, 1, 2);
  Put(bytes, 28, runLength ? 8 : 24, 2);
  Put(bytes, 30, runLength ? 1 : 0);
  if (runLength) {
    bytes[bytes.size() - 1] = 1;  // the end of the bitmap at once
    return bytes;
  }
  for (int32_t y = 0; y < height; ++y)  // stored bottom row first, blue green red
    for (int32_t x = 0; x < width; ++x)
      Put(bytes, 54 + (height - 1 - y) * row + x * 3, rgb[y * width + x], 3);
  return bytes;
}

// The icon the X server holds for the window: width, height, then 0xAARRGGBB pixels.
std::vector<unsigned long> IconProperty(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return {};
  Display* display = info.info.x11.display;
  XSync(display, False);
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display, info.info.x11.window, XInternAtom(display, "_NET_WM_ICON", False),
                         0, 1 << 16, False, XA_CARDINAL, &type, &format, &count, &after,
                         &data) != Success ||
      data == nullptr) {
    return {};
  }
  // 32-bit values, each in a long (sign-extended by some clients).
  const auto* longs = reinterpret_cast<const unsigned long*>(data);
  std::vector<unsigned long> icon;
  for (unsigned long i = 0; i < count; ++i) icon.push_back(longs[i] & 0xFFFFFFFFul);
  XFree(data);
  return icon;
}

class IconTest : public sdltest::DisplayTest {};

TEST_F(IconTest, OnlyAnIconFileGivesTheWindowItsPixels) {
  if (IsSkipped()) return;
  const testsupport::ScratchDir scratch;
  const std::string fifo = scratch.File("fifo.bmp");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  struct Case {
    const char* name;
    std::string file;
    std::vector<unsigned long> property;  // empty: no icon
  };
  const Case cases[] = {
      {"a 2 x 2 icon",
       scratch.Write("icon.bmp", Bmp(2, 2, {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF})),
       {2, 2, 0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF}},
      {"a FIFO", fifo, {}},
      {"8192 x 8192 declared",
       scratch.Write("huge.bmp", Bmp(8192, 8192, {}, true)), {}},
      {"missing", scratch.File("missing.bmp"), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::Uninstall();
    system_.reset();
    system_ = platform::sdl::CreatePlatform({.iconFiles = {{102, c.file}}});
    platform::Install(system_->Services());
    const platform::IconHandle icon = platform::Windows().LoadIcon(102);
    EXPECT_EQ(icon != 0, !c.property.empty());
    platform::WindowClass windowClass;
    windowClass.proc = QuietProc;
    windowClass.icon = icon;
    windowClass.className = "icon test";
    ASSERT_TRUE(platform::Windows().RegisterClass(windowClass));
    const platform::WindowHandle window = platform::Windows().CreateWindow(
        "icon test", "icon", platform::style::Visible, 0, 0, 100, 100);
    ASSERT_NE(window, 0u);
    EXPECT_EQ(IconProperty(platform::sdl::WindowFromHandle(window)), c.property);
  }
}

}  // namespace
