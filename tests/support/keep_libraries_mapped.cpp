// SPDX-License-Identifier: MIT
// Linked into every program of the sanitizer build (CMakeLists.txt): a dlclose that keeps the
// library mapped. A system library unloaded before the program ends (the GL driver that SDL
// loads for a window, and unloads with it) takes along the globals through which it still
// held memory, and LeakSanitizer then reports that memory as leaked from "<unknown module>",
// which no suppression can name; which library does so differs from machine to machine.
// Kept mapped, the library's globals still reach its memory, so it is no leak, while memory
// that our own code lost is reached by nothing and is still reported. The programs resolve
// dlclose to this one, ahead of the sanitizer's and the C library's (it is exported from the
// executable).
extern "C" int dlclose(void* library);

extern "C" int dlclose(void*) { return 0; }  // the library stays as it is, loaded
