// SPDX-FileCopyrightText: 2026 The scramble64 developers
// SPDX-License-Identifier: MIT
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <stdexcept>

namespace scramble64 {

// What a stream finds that the lenient reading would pass over. The first six are replacements,
// which the lenient reading counts; the others only the strict reading of the encoded form finds.
enum class Finding : std::uint8_t {
  kInvalidInput,         // input bytes that are no text in its character set: U+FFFD
  kNotInCodePage,        // a character the code page lacks: "?"
  kUndefinedInCodePage,  // decoded bytes the code page does not define: U+FFFD
  kNotInTextPage,        // a decoded character the output's character set lacks: "?"
  kChangedByCodePage,    // a character the code page writes as bytes that read back as another
  kChangedByTextPage,    // the same for a decoded character in the output's character set
  kNotBase64,            // a byte that is neither Base64, "=" nor ASCII white space
  kMisplacedPadding,     // "=" that does not complete the last group of four
  kAfterPadding,         // Base64 after the padding that ended the text
  kTruncated,            // a last group of fewer than four characters
  kBitsAfterEnd,         // a padded last group whose bits after its last byte are not all zero
};
inline constexpr std::size_t kReplacementKinds = 6;

// The replacements made, kind by kind.
class Losses {
 public:
  void Add(Finding kind, std::uint64_t count) { counts_[static_cast<std::size_t>(kind)] += count; }
  std::uint64_t Count(Finding kind) const { return counts_[static_cast<std::size_t>(kind)]; }
  bool Any() const {
    return std::ranges::any_of(counts_, [](std::uint64_t count) { return count != 0; });
  }

 private:
  std::array<std::uint64_t, kReplacementKinds> counts_{};
};

// The first finding of a strict stream, with the offset of its first byte in the input.
class StrictError : public std::runtime_error {
 public:
  StrictError(Finding finding, std::uint64_t offset, std::uint8_t byte = 0)
      : std::runtime_error("the input is not exact"),
        finding_(finding),
        offset_(offset),
        byte_(byte) {}

  Finding GetFinding() const { return finding_; }
  std::uint64_t Offset() const { return offset_; }
  // The byte that is not Base64, for kNotBase64.
  std::uint8_t Byte() const { return byte_; }

 private:
  Finding finding_;
  std::uint64_t offset_;
  std::uint8_t byte_;
};

}  // namespace scramble64
