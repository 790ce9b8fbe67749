// SPDX-FileCopyrightText: 2026 The scramble64 developers
// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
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
// others the first time each character is met, by writing it and reading it back.
class OneWayCharacters {
 public:
  explicit OneWayCharacters(const CodePage& page);
  OneWayCharacters(OneWayCharacters&& other) noexcept;
  OneWayCharacters& operator=(OneWayCharacters&& other) noexcept;
  ~OneWayCharacters();

  struct Found {
    std::size_t count = 0;
    std::size_t first = 0;  // the UTF-16 offset in the text of the first, where count is not 0
  };
  // The characters of `text` that come back as others. A character the page lacks altogether is
  // not among them: the conversion replaces it, and says so.
  Found In(std::u16string_view text);

 private:
  enum class Kind : std::uint8_t { kUnknown, kBothWays, kOneWay };

  bool IsOneWay(char32_t character);
  Kind Probe(char32_t character);

  bool none_ = false;        // known to have no such character: nothing to look at
  std::vector<Kind> basic_;  // by unit, for the characters below U+10000
  std::unordered_map<char32_t, Kind> supplementary_;
  std::unique_ptr<IconvProbe> writer_;
  std::unique_ptr<IconvProbe> reader_;
};

}  // namespace platform
