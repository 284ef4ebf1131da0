#include "app/frame_stats.h"

#include <sys/resource.h>

#include <array>
#include <chrono>
#include <cstdio>

namespace {

// Step intervals in tenths of a millisecond; longer ones land in the last bucket, and the
// longest is kept exactly.
constexpr int kBuckets = 10000;  // up to one second
constexpr double kBucketMs = 0.1;

struct Counters {
  uint32_t steps = 0, frames = 0, dropped = 0;
  uint64_t wallStart = 0, cpuStart = 0, firstStep = 0, lastStep = 0, longest = 0;
  std::array<uint32_t, kBuckets> intervals{};
};
Counters counters;

uint64_t RealWallMicroseconds() {
  using namespace std::chrono;
  return static_cast<uint64_t>(
      duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count());
}

uint64_t RealCpuMicroseconds() {
  rusage usage{};
  if (getrusage(RUSAGE_SELF, &usage) != 0) return 0;
  const auto us = [](const timeval& t) {
    return static_cast<uint64_t>(t.tv_sec) * 1000000u + static_cast<uint64_t>(t.tv_usec);
  };
  return us(usage.ru_utime) + us(usage.ru_stime);
}

std::function<uint64_t()> wallClock = RealWallMicroseconds;
std::function<uint64_t()> cpuClock = RealCpuMicroseconds;

// The interval below which `share` of all intervals lie, in milliseconds.
double Percentile(double share, uint32_t count) {
  if (count == 0) return 0;
  const uint64_t rank = static_cast<uint64_t>(share * (count - 1));
  uint64_t seen = 0;
  for (int bucket = 0; bucket < kBuckets; ++bucket) {
    seen += counters.intervals[bucket];
    if (seen > rank) return (bucket + 0.5) * kBucketMs;
  }
  return (kBuckets - 0.5) * kBucketMs;
}

}  // namespace

void SetFrameStatsClocks(std::function<uint64_t()> wallMicroseconds,
                         std::function<uint64_t()> cpuMicroseconds) {
  wallClock = wallMicroseconds ? std::move(wallMicroseconds) : RealWallMicroseconds;
  cpuClock = cpuMicroseconds ? std::move(cpuMicroseconds) : RealCpuMicroseconds;
}

void FrameStatsStart() {
  counters = Counters{};
  counters.wallStart = wallClock();
  counters.cpuStart = cpuClock();
}

void FrameStatsStep() {
  const uint64_t now = wallClock();
  if (counters.steps == 0) {
    counters.firstStep = now;
  } else {
    const uint64_t interval = now - counters.lastStep;
    if (interval > counters.longest) counters.longest = interval;
    const uint64_t bucket = interval / 100;
    ++counters.intervals[bucket < kBuckets ? bucket : kBuckets - 1];
  }
  counters.lastStep = now;
  ++counters.steps;
}

void FrameStatsPresent() { ++counters.frames; }

void FrameStatsDropped() { ++counters.dropped; }

FrameStatsSummary FrameStatsNow() {
  FrameStatsSummary summary;
  summary.steps = counters.steps;
  summary.frames = counters.frames;
  summary.dropped = counters.dropped;
  summary.wallSeconds = (wallClock() - counters.wallStart) / 1e6;
  summary.cpuSeconds = (cpuClock() - counters.cpuStart) / 1e6;
  const uint32_t intervals = counters.steps > 0 ? counters.steps - 1 : 0;
  summary.medianMs = Percentile(0.5, intervals);
  summary.p99Ms = Percentile(0.99, intervals);
  summary.longestMs = counters.longest / 1000.0;
  if (intervals > 0 && counters.lastStep > counters.firstStep)
    summary.stepsPerSecond = intervals * 1e6 / (counters.lastStep - counters.firstStep);
  return summary;
}

std::string FrameStatsLine(const FrameStatsSummary& s) {
  char line[256];
  std::snprintf(line, sizeof line,
                "nakrulen: frame stats: %u steps (%.2f a second), %u frames, %u dropped while "
                "inactive, %.2f s wall, %.2f s CPU, step interval median %.1f ms, p99 %.1f ms, "
                "longest %.1f ms",
                s.steps, s.stepsPerSecond, s.frames, s.dropped, s.wallSeconds, s.cpuSeconds,
                s.medianMs, s.p99Ms, s.longestMs);
  return line;
}
