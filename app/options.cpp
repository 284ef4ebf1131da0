// The game's command line: one table of options, each with its argument and help line.
#include "app/options.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <string_view>

#ifndef NAKRULEN_VERSION
#define NAKRULEN_VERSION "1.0"
#endif

GameOptions gameOptions;

namespace {

enum class Argument { None, Integer, File };

struct OptionSpec {
  const char* name;
  Argument argument;
  const char* metavar;
  const char* help;
  // Stores the option; for Integer the value is in `number`, for File in `text`.
  void (*apply)(GameOptions& options, int32_t number, std::string_view text);
};

constexpr OptionSpec kOptions[] = {
    {"--low-cpu", Argument::None, "",
     "rest between steps instead of polling (far less CPU)",
     [](GameOptions& o, int32_t, std::string_view) { o.lowCpu = true; }},
    {"--frame-stats", Argument::None, "",
     "at exit, print step and CPU figures on standard error",
     [](GameOptions& o, int32_t, std::string_view) { o.frameStats = true; }},
    {"--scale", Argument::Integer, "N",
     "a window N times as large (N = 1 to 4)",
     [](GameOptions& o, int32_t n, std::string_view) { o.scale = n; }},
    {"--integer-scale", Argument::None, "",
     "enlarge by whole numbers only (wider borders)",
     [](GameOptions& o, int32_t, std::string_view) { o.integerScale = true; }},
    {"--record", Argument::File, "FILE", "record the game (its seed and keys) into FILE",
     [](GameOptions& o, int32_t, std::string_view f) { o.recordFile = std::string(f); }},
    {"--play-demo", Argument::File, "FILE", "play back a game recorded with --record",
     [](GameOptions& o, int32_t, std::string_view f) { o.playDemoFile = std::string(f); }},
};

std::string ProgramName(int argc, const char* const* argv) {
  if (argc < 1 || argv[0] == nullptr || argv[0][0] == '\0') return "nakrulen";
  const char* slash = std::strrchr(argv[0], '/');
  return slash != nullptr ? slash + 1 : argv[0];
}

std::string HelpText(const std::string& program) {
  std::string text = "Usage: " + program + " [OPTION]...\n";
  text += "Steer a submarine and torpedo the piranhas. Without options the game runs as it\n";
  text += "always has; each option adds one thing.\n\n";
  const auto line = [&](const std::string& left, const char* help) {
    std::string row = "  " + left;
    row.resize(std::max<size_t>(row.size() + 1, 22), ' ');
    text += row + help + "\n";
  };
  for (const OptionSpec& option : kOptions) {
    std::string left = option.name;
    if (option.argument != Argument::None) left += std::string(" ") + option.metavar;
    line(left, option.help);
  }
  line("--help", "show this help and exit");
  line("--version", "show the version and exit");
  return text;
}

bool ParseInteger(std::string_view text, int32_t& value) {
  if (text.empty()) return false;
  const char* end = text.data() + text.size();
  const auto [at, error] = std::from_chars(text.data(), end, value);
  return error == std::errc() && at == end;
}

CommandLineResult Failure(const std::string& program, const std::string& what) {
  return {CommandLineOutcome::Error,
          program + ": " + what + " (see '" + program + " --help')"};
}

}  // namespace

CommandLineResult ParseCommandLine(int argc, const char* const* argv, GameOptions& options) {
  const std::string program = ProgramName(argc, argv);
  GameOptions parsed;
  for (int i = 1; i < argc; ++i) {
    const std::string_view word = argv[i] != nullptr ? argv[i] : "";
    if (word == "--help" || word == "-h")
      return {CommandLineOutcome::Exit, HelpText(program)};
    if (word == "--version")
      return {CommandLineOutcome::Exit, "nakrulen " NAKRULEN_VERSION "\n"};
    // "--name value" or "--name=value".
    const size_t equals = word.find('=');
    const std::string_view name = word.substr(0, equals);
    const OptionSpec* known = nullptr;
    if (name.size() > 2 && name.substr(0, 2) == "--")
      for (const OptionSpec& option : kOptions)
        if (name == option.name) known = &option;
    if (known == nullptr) {
      if (word.empty() || word[0] != '-')
        return Failure(program, "unexpected argument '" + std::string(word) + "'");
      return Failure(program, "unknown option '" + std::string(name) + "'");
    }
    std::string_view value;
    if (known->argument == Argument::None) {
      if (equals != std::string_view::npos)
        return Failure(program, std::string(known->name) + " takes no value");
    } else if (equals != std::string_view::npos) {
      value = word.substr(equals + 1);
    } else if (i + 1 < argc && argv[i + 1] != nullptr) {
      value = argv[++i];
    } else {
      return Failure(program, std::string(known->name) + " needs " + known->metavar);
    }
    int32_t number = 0;
    if (known->argument == Argument::Integer && !ParseInteger(value, number))
      return Failure(program, std::string(known->name) + " needs a whole number, not '" +
                                  std::string(value) + "'");
    if (known->argument == Argument::File && value.empty())
      return Failure(program, std::string(known->name) + " needs a file name");
    known->apply(parsed, number, value);
  }
  if (!parsed.recordFile.empty() && !parsed.playDemoFile.empty())
    return Failure(program, "--record and --play-demo cannot be used together");
  options = parsed;
  return {};
}
