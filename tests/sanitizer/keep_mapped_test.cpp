// SPDX-License-Identifier: MIT
// The sanitizer build's leak check does not depend on which system library is unloaded while
// it still holds memory, and still finds a leak of our own. A probe loads a library that
// holds 128 bytes through a global of its own, unloads it, and exits; LeakSanitizer runs at
// its exit. Without the dlclose that keeps libraries mapped (as a program of ours would be
// built otherwise), those bytes are a leak of "<unknown module>"; with it (as every program
// of ours is built), they are no leak; and the 64 bytes that the probe itself loses on
// request are reported all the same.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/scratch_dir.h"

namespace {

struct ProbeRun {
  int status = -1;
  std::string err;
};

// The probe with this library and argument, under a leak check of its own, whatever the
// suite's sanitizer options are (no suppressions; a report ends it with status 23).
ProbeRun RunProbe(const std::string& probe, const std::string& argument) {
  const testsupport::ScratchDir scratch;
  const std::string err = scratch.File("err");
  const std::string command =
      "ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 LSAN_OPTIONS=exitcode=23 '" + probe + "' '" +
      NAKRULEN_LEAKY_LIBRARY + "' " + argument + " 2>'" + err + "'";
  const int raw = std::system(command.c_str());
  ProbeRun run;
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  std::ifstream in(err);
  run.err.assign(std::istreambuf_iterator<char>(in), {});
  return run;
}

TEST(KeepLibrariesMapped, AnUnloadedLibrarysMemoryIsNoLeakAndOursStillIs) {
  struct Case {
    const char* name;
    const char* probe;
    const char* argument;
    int status;
    std::vector<std::string> reported;  // empty: no report at all
    std::string notReported;
  };
  const Case cases[] = {
      {"the library unloaded", NAKRULEN_PROBE_UNLOADED, "", 23,
       {"Direct leak of 128 byte(s)", "<unknown module>"}, ""},
      {"the library kept mapped", NAKRULEN_PROBE_KEPT, "", 0, {}, ""},
      {"kept mapped, and a leak of ours", NAKRULEN_PROBE_KEPT, "leak", 23,
       {"Direct leak of 64 byte(s)"}, "128 byte(s)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ProbeRun run = RunProbe(c.probe, c.argument);
    EXPECT_EQ(run.status, c.status) << run.err;
    if (c.reported.empty()) {
      EXPECT_EQ(run.err.find("LeakSanitizer"), std::string::npos) << run.err;
    }
    for (const std::string& text : c.reported)
      EXPECT_NE(run.err.find(text), std::string::npos) << text << " in:\n" << run.err;
    if (!c.notReported.empty()) {
      EXPECT_EQ(run.err.find(c.notReported), std::string::npos) << run.err;
    }
  }
}

}  // namespace
