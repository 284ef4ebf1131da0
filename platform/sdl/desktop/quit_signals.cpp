// SPDX-License-Identifier: MIT
// The signals that ask the game to end: a handler that only counts them (all it does is
// async-signal-safe), read by the message queue as it pumps SDL's events.
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <iterator>

#include "platform/sdl/target.h"

namespace platform::sdl::target {

namespace {

volatile std::sig_atomic_t caught = 0;

constexpr int kQuitSignals[] = {SIGINT, SIGTERM, SIGHUP};
struct sigaction before[std::size(kQuitSignals) + 1];  // and SIGPIPE's
int catching = 0;  // CatchQuitSignals calls not yet released

void Count(int) { caught = caught + 1; }

}  // namespace

void CatchQuitSignals() {
  if (catching++ > 0) return;
  struct sigaction action {};
  action.sa_handler = Count;
  sigemptyset(&action.sa_mask);
  // SDL's waits end at a signal whether restarted or not; a slow write is best not cut.
  action.sa_flags = SA_RESTART;
  for (size_t i = 0; i < std::size(kQuitSignals); ++i)
    sigaction(kQuitSignals[i], &action, &before[i]);
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGPIPE, &ignore, &before[std::size(kQuitSignals)]);
}

void ReleaseQuitSignals() {
  if (catching == 0 || --catching > 0) return;
  for (size_t i = 0; i < std::size(kQuitSignals); ++i)
    sigaction(kQuitSignals[i], &before[i], nullptr);
  sigaction(SIGPIPE, &before[std::size(kQuitSignals)], nullptr);
}

uint32_t QuitSignalsCaught() { return static_cast<uint32_t>(caught); }

}  // namespace platform::sdl::target
