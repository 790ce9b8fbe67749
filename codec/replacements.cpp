// SPDX-FileCopyrightText: 2026 The scramble64 developers
// SPDX-License-Identifier: MIT
#include "replacements.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "platform/text/code_page_conversion.h"
#include "platform/text/utf16.h"
#include "platform/text/utf8_transcoder.h"

namespace scramble64 {
namespace {

constexpr std::uint8_t kUtf8Replacement[] = {0xEF, 0xBF, 0xBD};

std::size_t CountUtf8Replacements(std::span<const std::uint8_t> bytes) {
  std::size_t count = 0;
  for (auto at = bytes.begin(); (at = std::search(at, bytes.end(), std::begin(kUtf8Replacement),
                                                  std::end(kUtf8Replacement))) != bytes.end();
       at += std::size(kUtf8Replacement)) {
    ++count;
  }
  return count;
}

// Counted in runs short enough for a counter as narrow as the units, which the compiler turns
// into vector code that adds many units at once.
template <typename Unit>
std::size_t CountOf(std::span<const Unit> units, Unit value) {
  constexpr std::size_t kRun = std::numeric_limits<Unit>::max();
  std::size_t count = 0;
  for (std::size_t at = 0; at < units.size(); at += kRun) {
    Unit inRun = 0;
    for (const Unit unit : units.subspan(at, std::min(kRun, units.size() - at))) {
      inRun = static_cast<Unit>(inRun + (unit == value ? 1 : 0));
    }
    count += inRun;
  }
  return count;
}

// How many more of the page's "?" the bytes of `text` hold than `text` holds question marks.
std::size_t QuestionMarksAdded(const platform::CodePage& page, std::u16string_view text,
                               std::span<const std::uint8_t> bytes, std::uint8_t questionMark) {
  const std::size_t written = CountOf(bytes, questionMark);
  const std::size_t given = CountOf(std::span(text.data(), text.size()), u'?');
  if (written <= given) return 0;
  // A byte equal to "?" may also be the second byte of a pair in a double-byte code page
  // (Johab); only where some character took two bytes, the round trip tells those apart.
  if (bytes.size() > text.size() && platform::MultiByteToWideChar(page, bytes) == text) return 0;
  return written - given;
}

}  // namespace

Replacements UndefinedSequences(const platform::CodePage& page, std::span<const std::uint8_t> bytes,
                                std::u16string_view text, bool locate) {
  const std::size_t made =
      CountOf(std::span(text.data(), text.size()), platform::kReplacementCharacter);
  if (made == 0) return {};
  if (page.IsUtf8()) {
    // After a byte that starts no valid sequence, reading goes on at the next byte, so every
    // EF BF BD in the bytes was read as the U+FFFD it stands for.
    const std::size_t valid = platform::ValidUtf8Prefix(bytes);
    if (valid == bytes.size()) return {};
    return {made - CountUtf8Replacements(bytes), valid};
  }
  // A code page with a character of its own for U+FFFD gives its bytes back.
  const std::vector<std::uint8_t> again = platform::WideCharToMultiByte(page, text);
  if (std::equal(again.begin(), again.end(), bytes.begin(), bytes.end())) return {};
  Replacements replaced{made, 0};
  if (locate) {
    const std::u16string_view before = text.substr(0, text.find(platform::kReplacementCharacter));
    replaced.first = platform::WideCharToMultiByte(page, before).size();
  }
  return replaced;
}

Replacements MissingCharacters(const platform::CodePage& page, std::u16string_view text,
                               std::span<const std::uint8_t> bytes, bool locate) {
  // UTF-8 and the other Unicode forms hold every character the conversions can give.
  if (page.IsUtf8()) return {};
  const std::vector<std::uint8_t> questionMark = platform::WideCharToMultiByte(page, u"?");
  if (questionMark.size() != 1) return {};
  Replacements replaced{QuestionMarksAdded(page, text, bytes, questionMark.front()), 0};
  if (replaced.count == 0 || !locate) return replaced;
  // With no text of its own, the replacement is for a character an encoder held back from the
  // text before, which it gives at the end: it is placed at the start of these bytes.
  if (text.empty()) return replaced;
  // The shortest start of the text that has a replacement ends with the first one. A start that
  // ends between the two units of a pair is taken without the first of them.
  const auto replacedIn = [&](std::size_t length) {
    if (length > 0 && platform::IsHighSurrogate(text[length - 1])) --length;
    const std::u16string_view start = text.substr(0, length);
    return QuestionMarksAdded(page, start, platform::WideCharToMultiByte(page, start),
                              questionMark.front()) != 0;
  };
  std::size_t without = 0;
  std::size_t with = text.size();
  while (with - without > 1) {
    const std::size_t middle = without + (with - without) / 2;
    (replacedIn(middle) ? with : without) = middle;
  }
  replaced.first = with - 1;
  if (replaced.first > 0 && platform::IsLowSurrogate(text[replaced.first]) &&
      platform::IsHighSurrogate(text[replaced.first - 1])) {
    --replaced.first;
  }
  return replaced;
}

}  // namespace scramble64
