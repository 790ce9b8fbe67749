// SPDX-FileCopyrightText: 2026 The scramble64 developers
// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace platform {

constexpr bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
constexpr bool IsLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }
constexpr bool IsSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDFFF; }
// The same range as code points, which no UTF may encode.
constexpr bool IsSurrogateCodePoint(char32_t codePoint) {
  return codePoint >= 0xD800 && codePoint <= 0xDFFF;
}

// The code points past U+FFFF, which UTF-16 writes as a high and a low surrogate.
constexpr char32_t kFirstPairedCodePoint = 0x10000;
constexpr char32_t kLastCodePoint = 0x10FFFF;

// Whether `text[at]` is a high surrogate with a low one after it.
constexpr bool IsPairAt(std::u16string_view text, std::size_t at) {
  return IsHighSurrogate(text[at]) && at + 1 < text.size() && IsLowSurrogate(text[at + 1]);
}

constexpr char32_t CodePointOfPair(char16_t high, char16_t low) {
  return kFirstPairedCodePoint + ((static_cast<char32_t>(high) - 0xD800) << 10) +
         (static_cast<char32_t>(low) - 0xDC00);
}

struct SurrogatePair {
  char16_t high;
  char16_t low;
};

// The two units of a code point from kFirstPairedCodePoint to kLastCodePoint.
constexpr SurrogatePair PairOf(char32_t codePoint) {
  const char32_t offset = codePoint - kFirstPairedCodePoint;
  return {static_cast<char16_t>(0xD800 + (offset >> 10)),
          static_cast<char16_t>(0xDC00 + (offset & 0x3FF))};
}

constexpr char16_t kReplacementCharacter = u'\uFFFD';
// Its bytes in UTF-8.
constexpr std::array<std::uint8_t, 3> kUtf8ReplacementCharacter = {0xEF, 0xBF, 0xBD};

}  // namespace platform
