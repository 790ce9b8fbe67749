// SPDX-FileCopyrightText: 2026 The scramble64 developers
// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "code_page.h"

namespace platform {

// The text's bytes in the code page; never fails on any text. A character the code page cannot
// represent becomes "?", and so does a lone surrogate (in UTF-8 it becomes U+FFFD instead, the
// form UTF-8 has for a unit that is no character).
std::vector<std::uint8_t> WideCharToMultiByte(const CodePage& page, std::u16string_view text);
// The same into `buffer`, which grows as needed and never shrinks, so that converting block after
// block allocates once; returns the bytes, at the buffer's start.
std::span<std::uint8_t> WideCharToMultiByte(const CodePage& page, std::u16string_view text,
                                            std::vector<std::uint8_t>& buffer);

// The text the bytes stand for in the code page. Each byte that starts no valid sequence becomes
// U+FFFD and reading goes on at the next byte; a sequence cut off by the end becomes one U+FFFD.
std::u16string MultiByteToWideChar(const CodePage& page, std::span<const std::uint8_t> bytes);

// The same for bytes that arrive in pieces: converts all but a sequence cut off by the end of
// `bytes`, which belongs at the start of the next piece, and says in `consumed` how many bytes it
// read. Pieces fed this way, the last by MultiByteToWideChar, give the text of the whole, for any
// code page that does not carry state between characters.
std::u16string MultiByteToWideCharPartial(const CodePage& page, std::span<const std::uint8_t> bytes,
                                          std::size_t& consumed);
// The same appended to `text`, without a string in between.
void AppendMultiByteToWideCharPartial(const CodePage& page, std::span<const std::uint8_t> bytes,
                                      std::u16string& text, std::size_t& consumed);

}  // namespace platform
