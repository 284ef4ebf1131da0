/*
 * Turns argv and a program's option table into a Result: go on, print help or version, or a
 * one-line error. Parse walks the words left to right, finds each option with Find and hands its
 * value to Store, which checks it against the option's kind and range before calling the option's
 * own store callback. Flag, Number, Text and Form build those callbacks; the ones that take a
 * target hold it by reference, so it must outlive the table. Parsing prints nothing: Emit does
 * that afterwards and gives the exit status.
 */
#include "app/cli/command_line.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <limits>

#include "platform/printable.h"

#ifndef NAKRULEN_VERSION
#error "NAKRULEN_VERSION (the project's version) comes from the build"
#endif

namespace cli {

std::string_view Version() { return NAKRULEN_VERSION; }

namespace {

constexpr size_t kHelpColumn = 22;  // where the help of an option starts

// The whole text must be the number: "12x" fails because parsing stops before the end, " 12" and
// "+12" because from_chars takes neither, and a number beyond int64_t gives an error. On "12x"
// value has already become 12, so use it only after true.
bool ParseWholeNumber(std::string_view text, int64_t& value) {
  if (text.empty()) return false;
  const char* end = text.data() + text.size();
  const auto [at, error] = std::from_chars(text.data(), end, value);
  return error == std::errc() && at == end;
}

// An option's value or a word of the command line, quoted (and cut when it is long).
std::string Quoted(std::string_view text) { return "'" + platform::Excerpt(text) + "'"; }

std::string HelpText(const Program& program, std::span<const Option> options,
                     const std::string& shown) {
  std::string text;
  std::string_view usage = program.usage;
  // Each line of usage becomes one form; both leads are seven characters wide, so the forms line
  // up.
  for (const char* lead = "Usage: "; !usage.empty(); lead = "   or: ") {
    const size_t end = usage.find('\n');
    text += lead + shown + " " + std::string(usage.substr(0, end)) + "\n";
    // The npos test ends the loop: npos + 1 wraps to 0, which would start over with the same line.
    usage = end == std::string_view::npos ? std::string_view() : usage.substr(end + 1);
  }
  text += std::string(program.description) + "\n";
  const auto line = [&](std::string left, std::string_view help) {
    left.insert(0, "  ");
    // Pads to the help column, yet keeps at least one space: "  --help" (8 characters) gets 14,
    // while a left part of 21 or more gets just one.
    left.resize(std::max(left.size() + 1, kHelpColumn), ' ');
    text += left + std::string(help) + "\n";
  };
  for (const Option& option : options) {
    std::string left(option.name);
    if (option.kind != Kind::Flag) left += " " + std::string(option.metavar);
    line(left, option.help);
  }
  line("--help", "show this help and exit");
  line("--version", "show the version and exit");
  return text;
}

const Option* Find(std::span<const Option> options, std::string_view name) {
  if (name.size() <= 2 || name.substr(0, 2) != "--") return nullptr;
  for (const Option& option : options)
    if (option.name == name) return &option;
  return nullptr;
}

// Stores one value of `option`; an error message when it is not one the option takes.
std::optional<std::string> Store(const Option& option, std::string_view value) {
  const std::string name(option.name);
  // Form may accept an empty value, so only Text refuses it here; for Number the parse below fails
  // on it.
  if (option.kind == Kind::Text && value.empty()) return name + " needs " + option.wants;
  int64_t number = 0;
  const bool fits = option.kind != Kind::Number ||
                    (ParseWholeNumber(value, number) && number >= option.least &&
                     number <= option.most);
  // The callback runs only once the number is parsed and in range, so a refused number never
  // reaches the target.
  if (!fits || !option.store(value, number))
    return name + " needs " + option.wants + ", not " + Quoted(value);
  return std::nullopt;
}

}  // namespace

Option Flag(std::string_view name, std::string_view help, bool& target) {
  return {name, Kind::Flag, "", help, "", 0, 0, [&target](std::string_view, int64_t) {
            target = true;
            return true;
          }};
}

Option Number(std::string_view name, std::string_view metavar, std::string_view help,
              int32_t& target) {
  return {name, Kind::Number, metavar, help, "a whole number",
          std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(),
          [&target](std::string_view, int64_t number) {
            // The cast loses nothing, as Store has already held the number to the int32_t limits
            // given above.
            target = static_cast<int32_t>(number);
            return true;
          }};
}

Option Number(std::string_view name, std::string_view metavar, std::string_view help,
              int64_t least, int64_t most, std::function<void(int64_t)> store) {
  return {name, Kind::Number, metavar, help,
          "a whole number from " + std::to_string(least) + " to " + std::to_string(most), least,
          most, [store = std::move(store)](std::string_view, int64_t number) {
            store(number);
            return true;
          }};
}

Option Text(std::string_view name, std::string_view metavar, std::string_view help,
            std::string_view wants, std::function<void(std::string_view)> store) {
  return {name, Kind::Text, metavar, help, std::string(wants), 0, 0,
          [store = std::move(store)](std::string_view text, int64_t) {
            store(text);
            return true;
          }};
}

Option Text(std::string_view name, std::string_view metavar, std::string_view help,
            std::string_view wants, std::string& target) {
  return Text(name, metavar, help, wants,
              [&target](std::string_view text) { target = std::string(text); });
}

Option Text(std::string_view name, std::string_view metavar, std::string_view help,
            std::string_view wants, std::optional<std::string>& target) {
  // The target stays nullopt until the option is given, which tells an absent option from a given
  // one.
  return Text(name, metavar, help, wants,
              [&target](std::string_view text) { target = std::string(text); });
}

Option Form(std::string_view name, std::string_view metavar, std::string_view help,
            std::string_view wants, std::function<bool(std::string_view)> store) {
  return {name, Kind::Form, metavar, help, std::string(wants), 0, 0,
          [store = std::move(store)](std::string_view text, int64_t) { return store(text); }};
}

std::string ShownName(const Program& program, int argc, const char* const* argv) {
  if (argc < 1 || argv == nullptr || argv[0] == nullptr || argv[0][0] == '\0')
    return std::string(program.name);
  const std::string_view path = argv[0];
  // Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole name is kept.
  return Printable(path.substr(path.rfind('/') + 1));
}

Result UsageError(std::string_view shownName, std::string_view what) {
  const std::string name(shownName);
  return {Outcome::Error, name + ": " + std::string(what) + " (see '" + name + " --help')"};
}

Result Parse(const Program& program, std::span<const Option> options, int argc,
             const char* const* argv) {
  const std::string shown = ShownName(program, argc, argv);
  for (int i = 1; i < argc; ++i) {
    const std::string_view word = argv[i] != nullptr ? argv[i] : "";
    // Answered when reached: a mistake earlier in the line wins, and options before it are already
    // stored.
    if (word == "--help" || word == "-h")
      return {Outcome::Exit, HelpText(program, options, shown)};
    if (word == "--version")
      return {Outcome::Exit, std::string(program.name) + " " NAKRULEN_VERSION "\n"};
    // Splits at the first '=' only: "--name=a=b" has the value "a=b". Without one, npos makes the
    // name the whole word.
    const size_t equals = word.find('=');
    const std::string_view name = word.substr(0, equals);
    const Option* option = Find(options, name);
    if (option == nullptr) {
      if (word.empty() || word[0] != '-')
        return UsageError(shown, "unexpected argument " + Quoted(word));
      return UsageError(shown, "unknown option " + Quoted(name));
    }
    const bool inlineValue = equals != std::string_view::npos;
    std::string_view value;
    if (option->kind == Kind::Flag) {
      if (inlineValue) return UsageError(shown, std::string(option->name) + " takes no value");
    } else if (inlineValue) {
      value = word.substr(equals + 1);
    } else if (i + 1 < argc && argv[i + 1] != nullptr) {
      // Taken whatever it looks like, so "-5" can be a value, and so can "--help". The increment
      // keeps it from being read as an option next.
      value = argv[++i];
    } else {
      return UsageError(shown, std::string(option->name) + " needs " +
                                   std::string(option->metavar));
    }
    if (const std::optional<std::string> error = Store(*option, value)) {
      return UsageError(shown, *error);
    }
  }
  return {};
}

std::string Printable(std::string_view text) { return platform::Printable(text); }

int Emit(const Result& result) {
  if (result.outcome == Outcome::Error) {
    std::fprintf(stderr, "%s\n", result.output.c_str());
    return BadUseStatus;
  }
  // Help and version text end in their own newline; only the error line above needs one added.
  std::fputs(result.output.c_str(), stdout);
  return 0;
}

}  // namespace cli
