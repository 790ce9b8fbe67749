// SPDX-FileCopyrightText: 2026 The scramble64 developers
// SPDX-License-Identifier: MIT
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "platform/text/base64.h"

namespace scramble64 {

// Encoded text in lines of another width than the encoded form's 76 characters, or in one line
// without any line break (width 0). It is made from the encoded form, whose line breaks sit at
// known places, piece after piece, each piece starting a line of the encoded form.
class LineWrap {
 public:
  static constexpr std::size_t kStandardWidth = platform::TBase64Encoding::kCharsPerLine;

  explicit LineWrap(std::size_t width) : width_(width) {}

  bool IsStandard() const { return width_ == kStandardWidth; }
  // True before anything was written and after each line break.
  bool AtLineStart() const { return column_ == 0; }
  // The room Rewrap needs for `size` characters of the encoded form.
  std::size_t MostLength(std::size_t size) const {
    return width_ == 0 ? size : size + (size / width_ + 1) * 2;
  }

  // Writes `standard`, lines of 76 characters each followed by CR LF and the last perhaps shorter
  // and without them, to `out` in lines of this width, carrying on the line the last call left.
  // Returns the end of what it wrote.
  template <typename Char>
  Char* Rewrap(const Char* standard, std::size_t size, Char* out) {
    constexpr std::size_t kStandardLine = kStandardWidth + 2;
    for (std::size_t at = 0; at < size; at += kStandardLine) {
      const Char* characters = standard + at;
      std::size_t left = std::min(kStandardWidth, size - at);
      if (width_ == 0) {
        // A whole line is copied with a size known here, without a call.
        if (left == kStandardWidth) {
          std::memcpy(out, characters, kStandardWidth * sizeof(Char));
          out += kStandardWidth;
        } else {
          out = std::copy_n(characters, left, out);
        }
        continue;
      }
      while (left != 0) {
        const std::size_t taken = std::min(left, width_ - column_);
        out = std::copy_n(characters, taken, out);
        characters += taken;
        left -= taken;
        column_ += taken;
        if (column_ == width_) {
          *out++ = '\r';
          *out++ = '\n';
          column_ = 0;
        }
      }
    }
    return out;
  }

 private:
  std::size_t width_;
  std::size_t column_ = 0;
};

}  // namespace scramble64
