// SPDX-License-Identifier: MIT
// Opening a data file for reading without ever waiting on it. Only a regular file is a data
// file: a FIFO would block the open (and the game with it) until someone writes to it, and a
// device or a socket may never end. The file is opened without blocking and its kind is
// taken from the opened descriptor, so it cannot change between the look and the open.
#pragma once

#include <cstdint>

namespace platform {

// What errorNumber says for anything that is neither a regular file nor a folder (a FIFO, a
// device, a socket). It is no errno value; a folder gives EISDIR.
constexpr int NotRegularFile = -1;

// Opens the file for reading; the descriptor (blocking as usual from here on, close-on-exec)
// and its size, or -1 with errorNumber set: the system's errno when it cannot be opened,
// EISDIR for a folder, NotRegularFile for any other kind of file.
int OpenRegularFile(const char* fileName, uint64_t& size, int& errorNumber);

}  // namespace platform
