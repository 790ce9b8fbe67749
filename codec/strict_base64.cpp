// SPDX-FileCopyrightText: 2026 The scramble64 developers
// SPDX-License-Identifier: MIT
#include "strict_base64.h"

#include <algorithm>
#include <bit>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace scramble64 {
namespace {

bool IsBase64(std::uint8_t c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
         c == '/';
}

bool IsWhiteSpace(std::uint8_t c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

constexpr std::size_t kBlock = 16;

#if defined(__SSE2__)
__m128i InRange(__m128i bytes, char low, char high) {
  const __m128i fromLow = _mm_sub_epi8(bytes, _mm_set1_epi8(low));
  return _mm_cmpeq_epi8(_mm_min_epu8(fromLow, _mm_set1_epi8(static_cast<char>(high - low))),
                        fromLow);
}

__m128i Is(__m128i bytes, char c) { return _mm_cmpeq_epi8(bytes, _mm_set1_epi8(c)); }

// The number of Base64 characters in 16 bytes that are all Base64 or white space; -1 otherwise.
int Base64InCleanBlock(const std::uint8_t* in) {
  const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
  const __m128i letter = InRange(_mm_or_si128(bytes, _mm_set1_epi8(0x20)), 'a', 'z');
  const __m128i base64 = _mm_or_si128(_mm_or_si128(letter, InRange(bytes, '0', '9')),
                                      _mm_or_si128(Is(bytes, '+'), Is(bytes, '/')));
  const __m128i space = _mm_or_si128(_mm_or_si128(Is(bytes, ' '), Is(bytes, '\t')),
                                     _mm_or_si128(Is(bytes, '\r'), Is(bytes, '\n')));
  const auto base64Mask = static_cast<unsigned>(_mm_movemask_epi8(base64));
  const auto spaceMask = static_cast<unsigned>(_mm_movemask_epi8(space));
  if ((base64Mask | spaceMask) != 0xFFFF) return -1;
  return std::popcount(base64Mask);
}
#else
int Base64InCleanBlock(const std::uint8_t* in) {
  int count = 0;
  for (std::size_t i = 0; i < kBlock; ++i) {
    if (IsBase64(in[i])) {
      ++count;
    } else if (!IsWhiteSpace(in[i])) {
      return -1;
    }
  }
  return count;
}
#endif

}  // namespace

std::optional<StrictError> StrictBase64Check::Check(std::span<const std::uint8_t> input) {
  RememberLastPiece();
  piece_ = input;
  pieceOffset_ = offset_;
  pieceCharacters_ = characters_;
  std::size_t at = 0;
  while (at < input.size()) {
    // Before any padding, blocks of nothing but Base64 and white space need no byte by byte look.
    if (padding_ == 0 && input.size() - at >= kBlock) {
      if (const int base64 = Base64InCleanBlock(input.data() + at); base64 >= 0) {
        characters_ += static_cast<std::uint64_t>(base64);
        at += kBlock;
        continue;
      }
    }
    const std::size_t blockEnd = std::min(input.size(), at + kBlock);
    for (; at < blockEnd; ++at) {
      if (auto fault = CheckByte(input[at], offset_ + at)) {
        offset_ += at;
        return fault;
      }
    }
  }
  offset_ += input.size();
  return std::nullopt;
}

std::optional<StrictError> StrictBase64Check::CheckByte(std::uint8_t byte, std::uint64_t offset) {
  if (IsBase64(byte)) {
    if (padding_ != 0) return StrictError(Finding::kAfterPadding, offset);
    ++characters_;
  } else if (byte == '=') {
    const std::uint64_t inGroup = characters_ % 4;
    const int needed = inGroup == 2 ? 2 : inGroup == 3 ? 1 : 0;
    if (padding_ == needed) return StrictError(Finding::kMisplacedPadding, offset);
    ended_ = ++padding_ == needed;
  } else if (!IsWhiteSpace(byte)) {
    return StrictError(Finding::kNotBase64, offset, byte);
  }
  return std::nullopt;
}

std::optional<StrictError> StrictBase64Check::Finish() const {
  const std::uint64_t inGroup = characters_ % 4;
  if (inGroup == 0 || ended_) return std::nullopt;
  return StrictError(Finding::kTruncated, OffsetOfCharacter(characters_ - inGroup));
}

std::uint64_t StrictBase64Check::OffsetOfDecodedByte(std::uint64_t decodedOffset) const {
  return OffsetOfCharacter(decodedOffset / 3 * 4 + decodedOffset % 3);
}

std::uint64_t StrictBase64Check::OffsetOfCharacter(std::uint64_t index) const {
  if (index < pieceCharacters_) return recentOffsets_[index % kRemembered];
  std::uint64_t number = pieceCharacters_;
  for (std::size_t at = 0; at < piece_.size(); ++at) {
    if (IsBase64(piece_[at]) && number++ == index) return pieceOffset_ + at;
  }
  return offset_;
}

void StrictBase64Check::RememberLastPiece() {
  std::uint64_t number = characters_;
  for (std::size_t at = piece_.size();
       at > 0 && characters_ - number < kRemembered && number > pieceCharacters_;) {
    --at;
    if (IsBase64(piece_[at])) recentOffsets_[--number % kRemembered] = pieceOffset_ + at;
  }
}

}  // namespace scramble64
