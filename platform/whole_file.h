// Reading a whole file into memory, up to a size a caller names: a file too large (or one
// without end, such as /dev/zero) is refused before it can take all the memory there is.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

namespace platform {

// Reads the file, at most maxBytes of it. False when it cannot be opened or read, or holds
// more than maxBytes; errorNumber then tells why (the system's errno, EFBIG for too large).
bool ReadWholeFile(const char* fileName, size_t maxBytes, std::string& bytes, int& errorNumber);

// The same for the rest of a stream that is open already (standard input); the stream stays
// open.
bool ReadWholeStream(std::FILE* stream, size_t maxBytes, std::string& bytes, int& errorNumber);

}  // namespace platform
