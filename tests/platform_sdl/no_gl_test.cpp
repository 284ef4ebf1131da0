// SPDX-License-Identifier: MIT
// A user who picks the software renderer (NAKRULEN_RENDERER=software) gets no OpenGL at all:
// the game's window and its device, a frame drawn and shown, and not one GL driver mapped
// into the process (a GL driver costs gigabytes of address space and its threads, and under
// a tight memory limit it can crash as the window is made). The GL renderer, asked for, does
// map one: what the check looks for is there to be found.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "tests/platform_sdl/sdl_test_support.h"

namespace {

namespace gfx = platform::gfx;

intptr_t QuietProc(platform::WindowHandle, uint32_t, uintptr_t, intptr_t) { return 0; }

// The GL libraries mapped into the process, one line of /proc/self/maps each.
std::string GlMappings() {
  std::ifstream maps("/proc/self/maps");
  std::string line, found;
  while (std::getline(maps, line)) {
    for (const char* name : {"libGL", "libEGL", "libGLX", "libOpenGL", "/dri/", "_dri.so"}) {
      if (line.find(name) != std::string::npos) {
        found += line + "\n";
        break;
      }
    }
  }
  return found;
}

// The game's window and device as the game makes them, a frame presented; the GL libraries
// mapped then.
std::string GlMappedForAFrame(const char* renderer) {
  setenv("NAKRULEN_RENDERER", renderer, 1);
  auto system = platform::sdl::CreatePlatform({.rendererVariable = "NAKRULEN_RENDERER"});
  platform::Install(system->Services());
  platform::WindowClass windowClass;
  windowClass.proc = QuietProc;
  windowClass.className = "no gl";
  platform::Windows().RegisterClass(windowClass);
  const platform::WindowHandle window = platform::Windows().CreateWindow(
      "no gl", "no gl", platform::style::Visible, 0, 0, 640, 480);
  gfx::Direct3D* direct3D = platform::Graphics().Direct3DCreate(gfx::SdkVersion);
  gfx::PresentParameters parameters;
  parameters.backBufferWidth = 640;
  parameters.backBufferHeight = 480;
  parameters.windowed = true;
  gfx::Device* device = nullptr;
  if (window != 0 && direct3D != nullptr &&
      direct3D->CreateDevice(0, gfx::DeviceType::Hardware, window,
                             gfx::create::SoftwareVertexProcessing, parameters, &device) >= 0) {
    device->Clear(0, nullptr, gfx::ClearTarget, 0xFF000000u, 1.0f, 0);
    device->Present();
  }
  const std::string mapped = GlMappings();
  if (device != nullptr) device->Release();
  if (direct3D != nullptr) direct3D->Release();
  platform::Uninstall();
  return (device != nullptr ? "" : "no device\n") + mapped;
}

TEST(NoGl, TheSoftwareRendererLoadsNoGlDriver) {
  if (!sdltest::HaveDisplay()) SKIP_OR_FAIL_WITHOUT("no DISPLAY");
  // Each in a process of its own, which no earlier test has put a GL driver into.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        const std::string mapped = GlMappedForAFrame("software");
        std::fputs(mapped.c_str(), stderr);
        std::_Exit(mapped.empty() ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
  EXPECT_EXIT(
      {
        const std::string mapped = GlMappedForAFrame("gl");
        // A display without any GL: nothing to compare with.
        std::_Exit(mapped.rfind("no device", 0) == 0 || !mapped.empty() ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

}  // namespace
