// SPDX-FileCopyrightText: 2026 The scramble64 developers
// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "code_page.h"
#include "code_page_route.h"

namespace platform {

// Text in one code page, with the replacement rules of the code page conversions.
class TEncoding {
 public:
  explicit TEncoding(CodePage codePage);

  // The shared instance for the active code page, created on first use.
  static const TEncoding& ANSI();

  const CodePage& GetCodePage() const { return codePage_; }
  // How its text is converted, chosen when the encoding is made.
  const CodePageRoute& Route() const { return *route_; }

  std::vector<std::uint8_t> GetBytes(std::u16string_view text) const;
  // Raises EEncodingError when bytes were given but not a single character came of them, which a
  // stateful code page does with nothing but shift sequences.
  std::u16string GetString(std::span<const std::uint8_t> bytes) const;
  // The same rule for bytes converted in pieces into `text`.
  static void RequireCharacters(bool hadBytes, std::u16string_view text);

 private:
  CodePage codePage_;
  const CodePageRoute* route_;
};

}  // namespace platform
