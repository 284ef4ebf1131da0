// SPDX-License-Identifier: MIT
// Reading a whole file into memory, up to a size a caller names: a file too large (or one
// without end, such as /dev/zero) is refused before it can take all the memory there is.
// Only a regular file is read (platform/regular_file.h): a FIFO or a device is refused at
// once instead of being waited on.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

namespace platform {

// Reads the file, at most maxBytes of it. False when it cannot be opened or read, is not a
// regular file, or holds more than maxBytes; errorNumber then tells why (the system's errno,
// EISDIR for a folder, NotRegularFile of regular_file.h for another kind of file, EFBIG for
// too large).
bool ReadWholeFile(const char* fileName, size_t maxBytes, std::string& bytes, int& errorNumber);

// The same for the rest of a stream that is open already (standard input); the stream stays
// open.
bool ReadWholeStream(std::FILE* stream, size_t maxBytes, std::string& bytes, int& errorNumber);

}  // namespace platform
