// SPDX-FileCopyrightText: 2026 The scramble64 developers
// SPDX-License-Identifier: MIT
#include "encoding.h"

#include <utility>

#include "code_page_conversion.h"
#include "exception.h"

namespace platform {

TEncoding::TEncoding(CodePage codePage) : codePage_(std::move(codePage)) {}

const TEncoding& TEncoding::ANSI() {
  static const TEncoding shared(GetACP());
  return shared;
}

std::vector<std::uint8_t> TEncoding::GetBytes(std::u16string_view text) const {
  return WideCharToMultiByte(codePage_, text);
}

std::span<std::uint8_t> TEncoding::GetBytes(std::u16string_view text,
                                            std::vector<std::uint8_t>& buffer) const {
  return WideCharToMultiByte(codePage_, text, buffer);
}

std::u16string TEncoding::GetString(std::span<const std::uint8_t> bytes) const {
  std::u16string text = MultiByteToWideChar(codePage_, bytes);
  if (text.empty() && !bytes.empty()) {
    throw EEncodingError(
        "No mapping for the Unicode character exists in the target multi-byte code page");
  }
  return text;
}

}  // namespace platform
