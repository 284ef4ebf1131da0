// SPDX-License-Identifier: MIT
// One command-line parser for the game and its tools. Each program hands it a table of its
// options, its usage and its description; the parser stores what each option says, writes
// --help and --version, and turns every mistake into one line that ends the program with
// status 2 before it does anything.
//
//   --flag            an option without a value
//   --name VALUE      an option with one (also --name=VALUE)
//   --help, -h        the usage, the description and a line per option
//   --version         the program's name and the project's version
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace cli {

// The project's version, as --version says it ("1.1.0").
std::string_view Version();

// The exit status of a command line the program cannot run with.
constexpr int BadUseStatus = 2;

enum class Outcome {
  Run,    // the options are stored: go on
  Exit,   // --help or --version: print `output` on standard output, exit 0
  Error,  // print `output` (one line) on standard error, exit BadUseStatus
};

struct Result {
  Outcome outcome = Outcome::Run;
  std::string output;  // the help or version text, or the one-line error
};

struct Program {
  std::string_view name;         // in the version line, and in messages when argv[0] is empty
  std::string_view usage;        // what follows the program's name in "Usage:"; a line a form
  std::string_view description;  // printed below the usage, each of its lines ending in \n
};

enum class Kind { Flag, Number, Text, Form };

// One option of the table. Make them with the functions below.
struct Option {
  std::string_view name;     // "--scale"
  Kind kind = Kind::Flag;
  std::string_view metavar;  // the value's name in the help ("N", "FILE"); empty for a flag
  std::string_view help;     // one line
  std::string wants;         // what a value must be, as the messages say it ("a file name")
  int64_t least = 0, most = 0;  // Number: the range it accepts
  // Stores the value (the text, and for Number its number); false when the text is not of
  // the option's form. Flags are stored with an empty text.
  std::function<bool(std::string_view text, int64_t number)> store;
};

Option Flag(std::string_view name, std::string_view help, bool& target);
// A whole number within int32_t (its range left to the program to judge).
Option Number(std::string_view name, std::string_view metavar, std::string_view help,
              int32_t& target);
// A whole number from least to most.
Option Number(std::string_view name, std::string_view metavar, std::string_view help,
              int64_t least, int64_t most, std::function<void(int64_t)> store);
// A text that may not be empty; `wants` names it ("a file name", "a directory").
Option Text(std::string_view name, std::string_view metavar, std::string_view help,
            std::string_view wants, std::function<void(std::string_view)> store);
Option Text(std::string_view name, std::string_view metavar, std::string_view help,
            std::string_view wants, std::string& target);
Option Text(std::string_view name, std::string_view metavar, std::string_view help,
            std::string_view wants, std::optional<std::string>& target);
// A value of the program's own form: `store` says whether the text is one.
Option Form(std::string_view name, std::string_view metavar, std::string_view help,
              std::string_view wants, std::function<bool(std::string_view)> store);

// Parses argv[1..argc-1] into the options' targets, first to last (a later option replaces
// an earlier one). argv[0]'s last part names the program in the help and the messages.
Result Parse(const Program& program, std::span<const Option> options, int argc,
             const char* const* argv);

// The name the program was started as: argv[0]'s last part (printably), else the
// program's own.
std::string ShownName(const Program& program, int argc, const char* const* argv);

// A one-line error of the command line, as Parse gives one ("name: what (see 'name --help')"),
// for what the program finds wrong once the options are parsed.
Result UsageError(std::string_view shownName, std::string_view what);

// Text fit to be quoted in a message: platform::Printable (platform/printable.h). The
// values a message quotes from the command line are cut when they are long.
std::string Printable(std::string_view text);

// Writes the result's output where it belongs and gives the status to exit with: 0 after
// --help or --version, BadUseStatus after an error. Only for results that are not Run.
int Emit(const Result& result);

}  // namespace cli
