// SPDX-FileCopyrightText: 2026 The scramble64 developers
// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "code_page.h"

namespace platform {

class IconvProbe;

// The characters a code page writes, without a word that it lacks them, as bytes that read back
// as other text: JIS X 0201's yen sign at 5C, which ASCII's backslash also becomes; the Arabic
// letters that IBM1097 writes as presentation forms; what an EBCDIC page writes as its SUB. They
// are found from iconv itself: for the pages that tables serve when the tables are built, for the
// others the first time each character is met, by writing it and reading it back. A character
// that the reading holds back, to join it with what follows, is read back together with the next
// one: CP1258 writes "e" and a combining acute accent as two bytes that read back as "é".
class OneWayCharacters {
 public:
  // None at all: UTF-8 gives every character back.
  OneWayCharacters();
  // Known beforehand, all below U+10000, as the tables of a code page know them.
  explicit OneWayCharacters(std::span<const char16_t> oneWayUnits);
  // Found by asking iconv about each character of `page` the first time it is met.
  explicit OneWayCharacters(const CodePage& page);
  OneWayCharacters(OneWayCharacters&& other) noexcept;
  OneWayCharacters& operator=(OneWayCharacters&& other) noexcept;
  ~OneWayCharacters();

  struct Found {
    std::size_t count = 0;
    // Where the first starts, where count is not 0: a UTF-16 offset in the text, or below 0 for
    // the last character of the text before, joined with the first of this one.
    std::ptrdiff_t first = 0;
  };
  // The characters of `text`, the next piece of a text given in order, that come back as others;
  // of a pair that comes back joined, the first. A character the page lacks altogether is not
  // among them: the conversion replaces it, and says so.
  Found In(std::u16string_view text);

 private:
  enum class Kind : std::uint8_t { kUnknown, kBothWays, kOneWay, kHeldBack };

  Kind KindOf(char32_t character);
  Kind Probe(std::u32string_view characters);
  bool PairComesBack(char32_t first, char32_t second);

  bool none_ = false;        // known to have no such character: nothing to look at
  std::vector<Kind> basic_;  // by unit, for the characters below U+10000
  std::unordered_map<char32_t, Kind> supplementary_;
  // The pairs asked about last, by a hash of the pair: few, so that memory stays the same
  // however long the text, and enough for the pairs a language repeats.
  struct Pair {
    char32_t first = 0;
    char32_t second = 0;
    bool comesBack = false;
  };
  std::vector<Pair> pairs_;
  std::u16string heldBack_;  // the last character of the text before, where reading holds it
  std::unique_ptr<IconvProbe> writer_;
  std::unique_ptr<IconvProbe> reader_;
};

}  // namespace platform
