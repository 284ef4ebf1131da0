// SPDX-License-Identifier: MIT
// Figures of the frame loop, for --frame-stats: steps run, frames presented, steps dropped
// while the application was inactive, wall and CPU time, and the intervals between steps
// (not counting the one across a pause, which is no late step). Kept in fixed storage, so
// noting a step allocates nothing. All zero when the frame loop never ran.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

struct FrameStatsSummary {
  uint32_t steps = 0;
  uint32_t frames = 0;
  uint32_t dropped = 0;
  double wallSeconds = 0;
  double cpuSeconds = 0;       // negative where the system cannot tell
  double stepsPerSecond = 0;  // over the step intervals
  double medianMs = 0, p99Ms = 0, longestMs = 0;  // of the intervals between steps
};

// Starts counting anew (the frame loop calls it as it starts).
void FrameStatsStart();
void FrameStatsStep();     // a step starts
void FrameStatsPresent();  // a frame was presented
void FrameStatsDropped(uint32_t steps = 1);  // steps fell due while inactive, dropped
// The figures from FrameStatsStart to now.
FrameStatsSummary FrameStatsNow();
// "nakrulen: frame stats: ..." on one line, without a newline.
std::string FrameStatsLine(const FrameStatsSummary& summary);

// The clocks the figures are read from: a monotonic one in microseconds and the process's
// CPU time in microseconds (all threads). Tests put scripted ones in; empty functions give
// the real ones back.
void SetFrameStatsClocks(std::function<uint64_t()> wallMicroseconds,
                         std::function<uint64_t()> cpuMicroseconds);

// For tests: back to program start (no figures, the real clocks), and whether that is where
// the figures and clocks are now.
void ResetFrameStats();
bool FrameStatsAtStart();
