// SPDX-FileCopyrightText: 2026 The scramble64 developers
// SPDX-License-Identifier: MIT
#include "loss_report.h"

#include <cstdio>

namespace cli {
namespace {

using scramble64::Finding;

std::string NameOf(const platform::CodePage& page) {
  if (page.IsUtf8()) return "UTF-8";
  if (page.Number() != 0) return "code page " + std::to_string(page.Number());
  return page.IconvName();
}

std::string Counted(std::uint64_t count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

// What each kind of replacement is, for a count or for one.
std::string Replaced(Finding kind, std::uint64_t count, const Pages& pages) {
  switch (kind) {
    case Finding::kInvalidInput:
      return Counted(count, "byte sequence", "byte sequences") + " not valid in " +
             NameOf(pages.text) + " became U+FFFD";
    case Finding::kNotInCodePage:
      return Counted(count, "character", "characters") + " not in " + NameOf(pages.code) +
             " became \"?\"";
    case Finding::kUndefinedInCodePage:
      return Counted(count, "decoded byte sequence", "decoded byte sequences") +
             " not defined in " + NameOf(pages.code) + " became U+FFFD";
    case Finding::kNotInTextPage:
      return Counted(count, "decoded character", "decoded characters") + " not in " +
             NameOf(pages.text) + " became \"?\"";
    default:
      return {};
  }
}

std::string Printable(std::uint8_t byte) {
  char text[8];
  if (byte > ' ' && byte < 0x7F) {
    std::snprintf(text, sizeof text, "'%c'", byte);
  } else {
    std::snprintf(text, sizeof text, "0x%02X", byte);
  }
  return text;
}

}  // namespace

std::string DescribeLosses(const scramble64::Losses& losses, const Pages& pages) {
  std::string line;
  for (std::size_t kind = 0; kind < scramble64::kReplacementKinds; ++kind) {
    const auto finding = static_cast<Finding>(kind);
    if (losses.Count(finding) == 0) continue;
    if (!line.empty()) line += "; ";
    line += Replaced(finding, losses.Count(finding), pages);
  }
  return line;
}

std::string DescribeStrictError(const scramble64::StrictError& error, const Pages& pages) {
  std::string what;
  switch (error.GetFinding()) {
    case Finding::kInvalidInput:
      what = "byte sequence not valid in " + NameOf(pages.text);
      break;
    case Finding::kNotInCodePage:
      what = "character not in " + NameOf(pages.code);
      break;
    case Finding::kUndefinedInCodePage:
      what = "decoded byte sequence not defined in " + NameOf(pages.code);
      break;
    case Finding::kNotInTextPage:
      what = "decoded character not in " + NameOf(pages.text);
      break;
    case Finding::kNotBase64:
      what = Printable(error.Byte()) + ", neither Base64 nor white space,";
      break;
    case Finding::kMisplacedPadding:
      what = "padding \"=\" out of place";
      break;
    case Finding::kAfterPadding:
      what = "Base64 after the padding \"=\" that ended the text";
      break;
    case Finding::kTruncated:
      what = "truncated text: the last group of four Base64 characters is short,";
      break;
    case Finding::kBitsAfterEnd:
      what = "Base64 with bits after the end of the text";
      break;
  }
  return what + " at byte offset " + std::to_string(error.Offset()) + " of the input";
}

}  // namespace cli
