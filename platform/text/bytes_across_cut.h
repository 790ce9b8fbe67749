// SPDX-FileCopyrightText: 2026 The scramble64 developers
// SPDX-License-Identifier: MIT
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace platform {

// The bytes a reader leaves unread at the end of a piece, because the sequence they start is cut
// off there, followed by the first bytes of the next piece: enough of them to complete the
// sequence, so that the rest of the next piece is not copied behind it. No reader leaves this
// many cut off: UTF-8 leaves at most five bytes (glibc still takes the start of its old six-byte
// form for a sequence that waits), GB18030 three, and an iconv decoder an escape sequence or a
// shifted character.
class BytesAcrossCut {
 public:
  static constexpr std::size_t kLongestCutOff = 16;

  BytesAcrossCut(std::span<const std::uint8_t> cutOff, std::span<const std::uint8_t> next)
      : cutOff_(cutOff.size()) {
    // More cut off than any reader leaves: nothing joined, and the caller joins the whole piece.
    if (cutOff.size() > kLongestCutOff) return;
    const std::size_t fromNext = std::min(next.size(), kLongestCutOff);
    std::copy(cutOff.begin(), cutOff.end(), bytes_.begin());
    std::copy_n(next.begin(), fromNext, bytes_.begin() + static_cast<std::ptrdiff_t>(cutOff_));
    size_ = cutOff_ + fromNext;
  }

  std::span<const std::uint8_t> Bytes() const { return std::span(bytes_).first(size_); }
  // How many bytes of the next piece a reader took that read `read` of Bytes(): none where it
  // stopped before the end of the cut-off ones.
  std::size_t TakenFromNext(std::size_t read) const { return read > cutOff_ ? read - cutOff_ : 0; }

 private:
  std::array<std::uint8_t, 2 * kLongestCutOff> bytes_{};
  std::size_t cutOff_;
  std::size_t size_ = 0;
};

}  // namespace platform
