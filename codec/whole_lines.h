// SPDX-FileCopyrightText: 2026 The scramble64 developers
// SPDX-License-Identifier: MIT
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/text/base64.h"

namespace scramble64 {

// Gathers scrambled bytes that come in pieces into whole 57-byte lines, so that encoding line
// after line writes the very line breaks the whole would get. Whole lines go straight from the
// piece given; only the start of a line cut off by a piece's end is copied, to wait for the rest.
class WholeLines {
 public:
  static constexpr std::size_t kBytesPerLine = platform::TBase64Encoding::kBytesPerLine;

  // Hands `emit` the whole lines `bytes` completes: first the line that was waiting, then the
  // run of lines that follows it in `bytes`.
  template <typename Emit>
  void Add(std::span<const std::uint8_t> bytes, Emit&& emit) {
    if (!partialLine_.empty()) {
      const std::size_t taken = std::min(kBytesPerLine - partialLine_.size(), bytes.size());
      partialLine_.insert(partialLine_.end(), bytes.begin(),
                          bytes.begin() + static_cast<std::ptrdiff_t>(taken));
      bytes = bytes.subspan(taken);
      if (partialLine_.size() < kBytesPerLine) return;
      emit(std::span<const std::uint8_t>(partialLine_));
      partialLine_.clear();
    }
    const std::size_t wholeLines = bytes.size() / kBytesPerLine * kBytesPerLine;
    if (wholeLines != 0) emit(bytes.first(wholeLines));
    partialLine_.assign(bytes.begin() + static_cast<std::ptrdiff_t>(wholeLines), bytes.end());
  }

  // Hands `emit` the bytes short of a line, at the end.
  template <typename Emit>
  void Finish(Emit&& emit) {
    emit(std::span<const std::uint8_t>(partialLine_));
    partialLine_.clear();
  }

 private:
  std::vector<std::uint8_t> partialLine_;
};

}  // namespace scramble64
