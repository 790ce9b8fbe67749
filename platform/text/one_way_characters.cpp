// SPDX-FileCopyrightText: 2026 The scramble64 developers
// SPDX-License-Identifier: MIT
#include "one_way_characters.h"

#include <algorithm>

#include "iconv_handle.h"
#include "utf16.h"

namespace platform {
namespace {

constexpr std::size_t kBasicUnits = 0x10000;

char32_t CharacterAt(std::u16string_view text, std::size_t at, bool isPair) {
  if (!isPair) return text[at];
  return CodePointOfPair(text[at], text[at + 1]);
}

}  // namespace

OneWayCharacters::OneWayCharacters() : none_(true) {}

OneWayCharacters::OneWayCharacters(std::span<const char16_t> oneWayUnits)
    : none_(oneWayUnits.empty()) {
  if (none_) return;
  basic_.assign(kBasicUnits, Kind::kBothWays);
  for (const char16_t unit : oneWayUnits) basic_[unit] = Kind::kOneWay;
}

OneWayCharacters::OneWayCharacters(const CodePage& page) {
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
  if (none_ || text.empty()) return found;
  const auto changes = [&](char32_t character, Kind kind, std::size_t next) {
    return kind == Kind::kOneWay ||
           (kind == Kind::kHeldBack && next < text.size() && !IsSurrogate(text[next]) &&
            KindOf(text[next]) != Kind::kOneWay && !PairComesBack(character, text[next]));
  };
  if (!heldBack_.empty()) {
    const char32_t character = CharacterAt(heldBack_, 0, heldBack_.size() == 2);
    if (changes(character, Kind::kHeldBack, 0)) {
      found = {1, -static_cast<std::ptrdiff_t>(heldBack_.size())};
    }
    heldBack_.clear();
  }
  for (std::size_t at = 0; at < text.size(); ++at) {
    const char16_t unit = text[at];
    const bool isPair = IsPairAt(text, at);
    // A lone surrogate is no character: the conversion replaces it.
    if (IsSurrogate(unit) && !isPair) continue;
    const char32_t character = CharacterAt(text, at, isPair);
    const std::size_t next = at + (isPair ? 2 : 1);
    const Kind kind = KindOf(character);
    if (changes(character, kind, next) && found.count++ == 0) {
      found.first = static_cast<std::ptrdiff_t>(at);
    }
    if (kind == Kind::kHeldBack && next == text.size()) heldBack_ = text.substr(at);
    at = next - 1;
  }
  return found;
}

OneWayCharacters::Kind OneWayCharacters::KindOf(char32_t character) {
  if (character < basic_.size()) {
    Kind& kind = basic_[character];
    if (kind == Kind::kUnknown) kind = Probe(std::u32string_view(&character, 1));
    return kind;
  }
  if (!writer_) return Kind::kBothWays;
  const auto [entry, isNew] = supplementary_.try_emplace(character, Kind::kUnknown);
  if (isNew) entry->second = Probe(std::u32string_view(&character, 1));
  return entry->second;
}

bool OneWayCharacters::PairComesBack(char32_t first, char32_t second) {
  constexpr std::size_t kPairs = 4096;
  if (pairs_.empty()) pairs_.resize(kPairs);
  Pair& pair = pairs_[(first * 31 + second) % kPairs];
  if (pair.first != first || pair.second != second) {
    const char32_t both[] = {first, second};
    pair = {first, second, Probe(std::u32string_view(both, 2)) != Kind::kOneWay};
  }
  return pair.comesBack;
}

OneWayCharacters::Kind OneWayCharacters::Probe(std::u32string_view characters) {
  // Room for the longest characters of any code page with a shift before and after them, and for
  // a decoder that writes several characters for what it reads.
  std::uint8_t bytes[64];
  const auto written =
      writer_->Ask(characters.data(), characters.size() * sizeof(char32_t), bytes, sizeof bytes);
  if (written.outcome != IconvProbe::Outcome::kConverted) return Kind::kBothWays;
  char32_t back[16];
  const auto read = reader_->Ask(bytes, written.produced, back, sizeof back);
  const bool same = read.outcome == IconvProbe::Outcome::kConverted &&
                    read.produced == characters.size() * sizeof(char32_t) &&
                    std::equal(characters.begin(), characters.end(), back);
  if (!same) return Kind::kOneWay;
  return read.heldBack ? Kind::kHeldBack : Kind::kBothWays;
}

}  // namespace platform
