// SPDX-FileCopyrightText: 2026 The scramble64 developers
// SPDX-License-Identifier: MIT
#include "command_line.h"

#include <charconv>

#include "quote.h"

namespace cli {

static_assert(scramble64::LineWrap::kStandardWidth == 76, "the help text states the line width");
const char* const kUsage =
    "Usage: scramble64-cli [OPTION]... encode|decode [FILE]...\n"
    "Encode text as scrambled Base64 in 76-column CR LF lines, or decode such text.\n"
    "The FILEs are read in order as one text; with no FILE, or when FILE is -, standard input.\n"
    "Text is read and written in the locale's character set.\n"
    "\n"
    "  -c, --code-page=CP     code page of the encoded bytes, by number or name\n"
    "                         (default: the locale's)\n"
    "  -w, --wrap=COLS        encode in lines of COLS characters (default 76), each\n"
    "                         line and the text ending in CR LF; 0 writes one line\n"
    "                         without any line break\n"
    "      --strict           fail (status 1) at the first character that would be\n"
    "                         replaced, naming its byte offset in the input; when\n"
    "                         decoding, also at anything but Base64 characters,\n"
    "                         \"=\" padding where it belongs and ASCII white space,\n"
    "                         at a truncated text, and at a last group whose bits\n"
    "                         after its last byte are not zero\n"
    "      --list-code-pages  list the code pages known by number, and exit\n"
    "  -h, --help             display this help and exit\n"
    "      --version          output version information and exit\n"
    "\n"
    "Decoding is lenient: every character outside the Base64 alphabet is skipped.\n"
    "Characters the code page lacks become \"?\", and bytes that are no text become\n"
    "U+FFFD; the result is still written with status 0, and a warning on standard\n"
    "error says how many were replaced. With --strict, output written before an\n"
    "error is incomplete: keep it only when the status is 0.\n";

namespace {

std::size_t ParseWrap(const std::string& value) {
  std::size_t columns = 0;
  const char* const end = value.data() + value.size();
  const auto [stop, error] = std::from_chars(value.data(), end, columns);
  if (value.empty() || error != std::errc() || stop != end) {
    throw UsageError("invalid wrap width " + QuoteArgument(value) + ": not a number of columns");
  }
  return columns;
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
  CommandLine commandLine;
  std::optional<CommandLine::Action> requested;
  std::vector<std::string> operands;
  const auto valueOf = [&](std::size_t& i, const std::string& option) {
    if (i + 1 >= arguments.size()) {
      throw UsageError("option " + QuoteArgument(option) + " needs a value");
    }
    return arguments[++i];
  };
  bool optionsEnded = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (optionsEnded || argument == "-" || !argument.starts_with("-")) {
      operands.push_back(argument);
    } else if (argument == "--") {
      optionsEnded = true;
    } else if (argument == "--help" || argument == "-h") {
      requested = CommandLine::Action::kHelp;
    } else if (argument == "--version") {
      requested = CommandLine::Action::kVersion;
    } else if (argument == "--list-code-pages") {
      requested = CommandLine::Action::kListCodePages;
    } else if (argument == "--code-page" || argument == "-c") {
      commandLine.codePage = valueOf(i, argument);
    } else if (argument.starts_with("--code-page=")) {
      commandLine.codePage = argument.substr(std::string("--code-page=").size());
    } else if (argument.starts_with("-c")) {
      commandLine.codePage = argument.substr(2);
    } else if (argument == "--wrap" || argument == "-w") {
      commandLine.wrap = ParseWrap(valueOf(i, argument));
    } else if (argument.starts_with("--wrap=")) {
      commandLine.wrap = ParseWrap(argument.substr(std::string("--wrap=").size()));
    } else if (argument.starts_with("-w")) {
      commandLine.wrap = ParseWrap(argument.substr(2));
    } else if (argument == "--strict") {
      commandLine.strict = true;
    } else {
      throw UsageError("unrecognized option " + QuoteArgument(argument));
    }
  }
  if (requested) {
    commandLine.action = *requested;
    return commandLine;
  }
  if (operands.empty()) throw UsageError("missing command: encode or decode");
  if (operands.front() == "encode") {
    commandLine.action = CommandLine::Action::kEncode;
  } else if (operands.front() == "decode") {
    commandLine.action = CommandLine::Action::kDecode;
  } else {
    throw UsageError("unknown command " + QuoteArgument(operands.front()) +
                     ": use encode or decode");
  }
  commandLine.files.assign(operands.begin() + 1, operands.end());
  if (commandLine.codePage && commandLine.codePage->empty()) {
    throw UsageError("option '--code-page' needs a value");
  }
  return commandLine;
}

}  // namespace cli
