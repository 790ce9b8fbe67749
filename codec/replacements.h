// SPDX-FileCopyrightText: 2026 The scramble64 developers
// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "platform/text/code_page.h"

namespace scramble64 {

// What the lenient code page conversions replaced in one call: how many characters, and where the
// first one is (found only when asked for, since that takes further conversions).
struct Replacements {
  std::size_t count = 0;
  std::size_t first = 0;
};

// The U+FFFD that converting `bytes` in `page` gave `text` for bytes that are no character of the
// page; `first` is an offset into `bytes`. A U+FFFD the bytes stand for is no replacement.
Replacements UndefinedSequences(const platform::CodePage& page, std::span<const std::uint8_t> bytes,
                                std::u16string_view text, bool locate);

// The "?" that converting `text` to `bytes` in `page` wrote for characters the page lacks;
// `first` is an offset into `text`.
Replacements MissingCharacters(const platform::CodePage& page, std::u16string_view text,
                               std::span<const std::uint8_t> bytes, bool locate);

}  // namespace scramble64
