// SPDX-FileCopyrightText: 2026 The scramble64 developers
// SPDX-License-Identifier: MIT
#include "one_way_characters.h"

#include <algorithm>

#include "code_page_tables.h"
#include "iconv_handle.h"
#include "utf16.h"

namespace platform {

OneWayCharacters::OneWayCharacters(const CodePage& page) {
  if (page.IsUtf8()) {
    none_ = true;
    return;
  }
  constexpr std::size_t kBasicUnits = 0x10000;
  if (const CodePageTables* tables = CodePageTables::For(page)) {
    // The tables asked iconv about every unit already; nothing past U+FFFF has bytes in them.
    none_ = tables->OneWayUnits().empty();
    if (!none_) {
      basic_.assign(kBasicUnits, Kind::kBothWays);
      for (const char16_t unit : tables->OneWayUnits()) basic_[unit] = Kind::kOneWay;
    }
    return;
  }
  basic_.assign(kBasicUnits, Kind::kUnknown);
  writer_ = std::make_unique<IconvProbe>(page.IconvName(), kIconvCharacters);
  reader_ = std::make_unique<IconvProbe>(kIconvCharacters, page.IconvName());
  none_ = !writer_->IsOpen() || !reader_->IsOpen();
}

OneWayCharacters::OneWayCharacters(OneWayCharacters&&) noexcept = default;
OneWayCharacters& OneWayCharacters::operator=(OneWayCharacters&&) noexcept = default;
OneWayCharacters::~OneWayCharacters() = default;

OneWayCharacters::Found OneWayCharacters::In(std::u16string_view text) {
  Found found;
  if (none_) return found;
  for (std::size_t at = 0; at < text.size(); ++at) {
    const char16_t unit = text[at];
    const bool isPair =
        IsHighSurrogate(unit) && at + 1 < text.size() && IsLowSurrogate(text[at + 1]);
    // A lone surrogate is no character: the conversion replaces it.
    if (IsSurrogate(unit) && !isPair) continue;
    const char32_t character =
        isPair ? 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (text[at + 1] - 0xDC00)
               : unit;
    if (IsOneWay(character)) {
      if (found.count++ == 0) found.first = at;
    }
    if (isPair) ++at;
  }
  return found;
}

bool OneWayCharacters::IsOneWay(char32_t character) {
  if (character < basic_.size()) {
    Kind& kind = basic_[character];
    if (kind == Kind::kUnknown) kind = Probe(character);
    return kind == Kind::kOneWay;
  }
  if (!writer_) return false;
  const auto [entry, isNew] = supplementary_.try_emplace(character, Kind::kUnknown);
  if (isNew) entry->second = Probe(character);
  return entry->second == Kind::kOneWay;
}

OneWayCharacters::Kind OneWayCharacters::Probe(char32_t character) {
  // Room for the longest character of any code page with a shift before and after it, and for
  // a decoder that writes several characters for what it reads.
  std::uint8_t bytes[64];
  const auto written = writer_->Ask(&character, sizeof character, bytes, sizeof bytes);
  if (written.outcome != IconvProbe::Outcome::kConverted) return Kind::kBothWays;
  char32_t back[16];
  const auto read = reader_->Ask(bytes, written.produced, back, sizeof back);
  const bool same = read.outcome == IconvProbe::Outcome::kConverted &&
                    read.produced == sizeof(char32_t) && back[0] == character;
  return same ? Kind::kBothWays : Kind::kOneWay;
}

}  // namespace platform
