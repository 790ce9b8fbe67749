// SPDX-FileCopyrightText: 2026 The scramble64 developers
// SPDX-License-Identifier: MIT
#include "loss_report.h"

#include <cstdio>
#include <iterator>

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

// A kind of replacement: what was replaced, in which character set, and what it became.
struct ReplacementKind {
  Finding finding;
  const char* one;
  const char* many;
  const char* lacking;  // how the character set fails it
  bool inTextPage;      // else in the code page
  const char* became;
};

constexpr ReplacementKind kKinds[] = {
    {Finding::kInvalidInput, "byte sequence", "byte sequences", " not valid in ", true,
     " became U+FFFD"},
    {Finding::kNotInCodePage, "character", "characters", " not in ", false, " became \"?\""},
    {Finding::kUndefinedInCodePage, "decoded byte sequence", "decoded byte sequences",
     " not defined in ", false, " became U+FFFD"},
    {Finding::kNotInTextPage, "decoded character", "decoded characters", " not in ", true,
     " became \"?\""},
    // The code page's own bytes for them are written, which read back as other text.
    {Finding::kChangedByCodePage, "character", "characters", " not in ", false,
     " became bytes that read back as other text"},
    {Finding::kChangedByTextPage, "decoded character", "decoded characters", " not in ", true,
     " became bytes that read back as other text"},
};
static_assert(std::size(kKinds) == scramble64::kReplacementKinds);

const ReplacementKind* KindOf(Finding finding) {
  for (const ReplacementKind& kind : kKinds) {
    if (kind.finding == finding) return &kind;
  }
  return nullptr;
}

std::string Lacking(const ReplacementKind& kind, const Pages& pages) {
  return kind.lacking + NameOf(kind.inTextPage ? pages.text : pages.code);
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

// What a strict decode found wrong with the Base64 itself, where no byte needs naming.
struct Base64Fault {
  Finding finding;
  const char* what;
};

constexpr Base64Fault kBase64Faults[] = {
    {Finding::kMisplacedPadding, "padding \"=\" out of place"},
    {Finding::kAfterPadding, "Base64 after the padding \"=\" that ended the text"},
    {Finding::kTruncated, "truncated text: the last group of four Base64 characters is short,"},
    {Finding::kBitsAfterEnd, "Base64 with bits after the end of the text"},
};

const char* FaultOf(Finding finding) {
  for (const Base64Fault& fault : kBase64Faults) {
    if (fault.finding == finding) return fault.what;
  }
  return nullptr;
}

}  // namespace

std::string DescribeLosses(const scramble64::Losses& losses, const Pages& pages) {
  std::string line;
  for (const ReplacementKind& kind : kKinds) {
    const std::uint64_t count = losses.Count(kind.finding);
    if (count == 0) continue;
    if (!line.empty()) line += "; ";
    line += Counted(count, kind.one, kind.many) + Lacking(kind, pages) + kind.became;
  }
  return line;
}

std::string DescribeStrictError(const scramble64::StrictError& error, const Pages& pages) {
  std::string what;
  if (const ReplacementKind* kind = KindOf(error.GetFinding())) {
    what = kind->one + Lacking(*kind, pages);
  }
  if (error.GetFinding() == Finding::kNotBase64) {
    what = Printable(error.Byte()) + ", neither Base64 nor white space,";
  } else if (const char* fault = FaultOf(error.GetFinding())) {
    what = fault;
  }
  return what + " at byte offset " + std::to_string(error.Offset()) + " of the input";
}

}  // namespace cli
