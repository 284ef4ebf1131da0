/*
 * Turns the frame loop's step, present and drop events into the figures of one summary line.
 * FrameStatsStart clears the shared counters and takes the two clock readings that the totals are
 * measured from. FrameStatsStep then files the time since the previous step in a histogram, and
 * FrameStatsNow reads the counters without changing them, so it may be called repeatedly. Nothing
 * here locks, so calls must not overlap between threads.
 */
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

// The defaulted comparison covers each field, so a field added here is also checked by
// FrameStatsAtStart and cleared by the resets without further edits.
struct Counters {
  bool started = false;
  bool afterPause = false;  // steps were dropped since the last step ran
  uint32_t steps = 0, frames = 0, dropped = 0, intervalCount = 0;
  uint64_t wallStart = 0, cpuStart = 0, lastStep = 0, longest = 0, intervalTotal = 0;
  std::array<uint32_t, kBuckets> intervals{};
  bool operator==(const Counters&) const = default;
};
Counters counters;

uint64_t RealWallMicroseconds() {
  using namespace std::chrono;
  return static_cast<uint64_t>(
      duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count());
}

// The process's CPU time, or UINT64_MAX where the system does not keep it.
uint64_t RealCpuMicroseconds() {
#ifdef __EMSCRIPTEN__
  return UINT64_MAX;  // a browser tells a page nothing of the kind
#else
  rusage usage{};
  if (getrusage(RUSAGE_SELF, &usage) != 0) return 0;
  const auto us = [](const timeval& t) {
    return static_cast<uint64_t>(t.tv_sec) * 1000000u + static_cast<uint64_t>(t.tv_usec);
  };
  return us(usage.ru_utime) + us(usage.ru_stime);
#endif
}

std::function<uint64_t()> wallClock = RealWallMicroseconds;
std::function<uint64_t()> cpuClock = RealCpuMicroseconds;

// The interval below which `share` of all intervals lie, in milliseconds.
double Percentile(double share, uint32_t count) {
  if (count == 0) return 0;
  // The rank counts from zero and is rounded down: for four intervals and a share of 0.5 it is 1,
  // the second shortest.
  const uint64_t rank = static_cast<uint64_t>(share * (count - 1));
  uint64_t seen = 0;
  for (int bucket = 0; bucket < kBuckets; ++bucket) {
    seen += counters.intervals[bucket];
    // The bucket's midpoint stands for its intervals: bucket 166 holds 16.6 to 16.7 ms and gives
    // 16.65 ms.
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

void ResetFrameStats() {
  counters = Counters{};
  SetFrameStatsClocks({}, {});
}

bool FrameStatsAtStart() {
  static const Counters fresh;
  using Clock = uint64_t (*)();
  // target gives null when the function holds something other than a plain function pointer, such
  // as a lambda, so a scripted clock counts as not at start.
  const Clock* wall = wallClock.target<Clock>();
  const Clock* cpu = cpuClock.target<Clock>();
  return counters == fresh && wall != nullptr && *wall == RealWallMicroseconds &&
         cpu != nullptr && *cpu == RealCpuMicroseconds;
}

void FrameStatsStart() {
  counters = Counters{};
  counters.started = true;
  counters.wallStart = wallClock();
  counters.cpuStart = cpuClock();
}

void FrameStatsStep() {
  const uint64_t now = wallClock();
  // The first step has no predecessor, and the first after a pause would count the pause as an
  // interval.
  if (counters.steps > 0 && !counters.afterPause) {
    const uint64_t interval = now - counters.lastStep;
    ++counters.intervalCount;
    counters.intervalTotal += interval;
    if (interval > counters.longest) counters.longest = interval;
    // A bucket is 100 microseconds wide: 16683 goes to bucket 166, and one second or more to 9999.
    const uint64_t bucket = interval / 100;
    ++counters.intervals[bucket < kBuckets ? bucket : kBuckets - 1];
  }
  counters.lastStep = now;
  counters.afterPause = false;
  ++counters.steps;
}

void FrameStatsPresent() { ++counters.frames; }

void FrameStatsDropped(uint32_t steps) {
  counters.dropped += steps;
  // WaitForNextStep can report zero dropped steps; the next interval then still counts.
  if (steps > 0) counters.afterPause = true;
}

FrameStatsSummary FrameStatsNow() {
  FrameStatsSummary summary;
  if (!counters.started) return summary;
  summary.steps = counters.steps;
  summary.frames = counters.frames;
  summary.dropped = counters.dropped;
  summary.wallSeconds = (wallClock() - counters.wallStart) / 1e6;
  const uint64_t cpu = cpuClock();
  summary.cpuSeconds =
      cpu == UINT64_MAX || counters.cpuStart == UINT64_MAX ? -1 : (cpu - counters.cpuStart) / 1e6;
  summary.medianMs = Percentile(0.5, counters.intervalCount);
  summary.p99Ms = Percentile(0.99, counters.intervalCount);
  summary.longestMs = counters.longest / 1000.0;
  // The rate comes from intervals, not from steps over wall time, so pauses do not lower it: 60
  // intervals totalling 1000000 microseconds give 60. With no time measured it stays 0, which
  // avoids a division by zero.
  if (counters.intervalTotal > 0)
    summary.stepsPerSecond = counters.intervalCount * 1e6 / counters.intervalTotal;
  return summary;
}

std::string FrameStatsLine(const FrameStatsSummary& s) {
  char cpu[32] = "n/a";
  if (s.cpuSeconds >= 0) std::snprintf(cpu, sizeof cpu, "%.2f s", s.cpuSeconds);
  char line[256];
  std::snprintf(line, sizeof line,
                "nakrulen: frame stats: %u steps (%.2f a second), %u frames, %u dropped while "
                "inactive, %.2f s wall, CPU %s, step interval median %.1f ms, p99 %.1f ms, "
                "longest %.1f ms",
                s.steps, s.stepsPerSecond, s.frames, s.dropped, s.wallSeconds, cpu, s.medianMs,
                s.p99Ms, s.longestMs);
  return line;
}
