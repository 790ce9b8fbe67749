// SPDX-FileCopyrightText: 2026 The scramble64 developers
// SPDX-License-Identifier: MIT
#include "encoding.h"

#include <utility>

#include "exception.h"

namespace platform {

TEncoding::TEncoding(CodePage codePage)
    : codePage_(std::move(codePage)), route_(&CodePageRoute::For(codePage_)) {}

const TEncoding& TEncoding::ANSI() {
  static const TEncoding shared(GetACP());
  return shared;
}

std::vector<std::uint8_t> TEncoding::GetBytes(std::u16string_view text) const {
  return route_->Encode(text);
}

std::u16string TEncoding::GetString(std::span<const std::uint8_t> bytes) const {
  std::u16string text = route_->Decode(bytes);
  RequireCharacters(!bytes.empty(), text);
  return text;
}

void TEncoding::RequireCharacters(bool hadBytes, std::u16string_view text) {
  if (hadBytes && text.empty()) {
    throw EEncodingError(
        "No mapping for the Unicode character exists in the target multi-byte code page");
  }
}

}  // namespace platform
