// SPDX-License-Identifier: MIT
// Text from outside (a file's bytes, a name, an option's value) made fit for a message on a
// terminal: nothing in it can move the cursor, change colours, cut the line or fill the
// screen.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// Printable ASCII and printable UTF-8 (a Japanese file name) stay; every other byte (control
// characters, NUL, malformed UTF-8, the marks that turn or hide the text around them) is
// written \xNN.
std::string Printable(std::string_view text);

// How much of a quoted piece of input a message shows: about a line's worth.
constexpr size_t ExcerptColumns = 60;

// Printable(text), cut after about `columns` characters (a \xNN counts as its four) with
// "..." after it, so a 2 MiB word is still a one-line message.
std::string Excerpt(std::string_view text, size_t columns = ExcerptColumns);

}  // namespace platform
