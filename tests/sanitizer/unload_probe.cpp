// SPDX-License-Identifier: MIT
// Loads the library named first on the command line, lets it hold memory (HoldMemory), and
// unloads it again; with "leak" as the second argument it loses 64 bytes of its own as well.
// Built twice in the sanitizer build: with the dlclose that keeps libraries mapped, as every
// program of ours is, and without it, as a program would be otherwise.
#include <dlfcn.h>

#include <cstdio>
#include <cstring>

namespace {

void* volatile lastBlock = nullptr;

// Allocates a block and forgets it: a leak of our own code.
__attribute__((noinline)) void LeakOfOurOwn() {
  char* block = new char[64];
  block[0] = 1;
  lastBlock = block;
  lastBlock = nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fputs("usage: unload_probe LIBRARY [leak]\n", stderr);
    return 2;
  }
  void* library = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    std::fprintf(stderr, "unload_probe: %s\n", dlerror());
    return 2;
  }
  auto hold = reinterpret_cast<void (*)()>(dlsym(library, "HoldMemory"));
  if (hold == nullptr) return 2;
  hold();
  // Unloaded as a library unloads another (SDL its GL driver): through the symbol's lookup,
  // which finds the executable's own dlclose only where it is exported.
  auto unload = reinterpret_cast<int (*)(void*)>(dlsym(RTLD_DEFAULT, "dlclose"));
  if (unload == nullptr || unload(library) != 0) return 2;
  if (argc > 2 && std::strcmp(argv[2], "leak") == 0) LeakOfOurOwn();
  return 0;
}
