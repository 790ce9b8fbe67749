// SPDX-FileCopyrightText: 2026 The scramble64 developers
// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// UTF-16 to UTF-8; a lone surrogate becomes U+FFFD.
std::vector<std::uint8_t> Utf16ToUtf8(std::u16string_view text);
// The same into `bytes`, which has room for `room` bytes, at least the UTF-8 length of the text
// (never more than three bytes a unit); returns how many it wrote.
std::size_t Utf16ToUtf8(std::u16string_view text, std::uint8_t* bytes, std::size_t room);
// The room any text of `units` needs.
constexpr std::size_t MostUtf8Bytes(std::size_t units) { return units * 3; }

// UTF-8 to UTF-16, reading exactly as glibc's decoder does: a byte that starts no valid sequence
// becomes U+FFFD and reading goes on at the next byte; a sequence cut off by the end of the input
// (every byte after its lead a continuation byte) becomes one U+FFFD.
// With `consumed`, a sequence cut off by the end is left for a later call instead, and `consumed`
// says how many bytes were read.
std::u16string Utf8ToUtf16(std::span<const std::uint8_t> bytes, std::size_t* consumed = nullptr);
// The same appended to `text`, without a string in between.
void AppendUtf8AsUtf16(std::span<const std::uint8_t> bytes, std::u16string& text,
                       std::size_t* consumed = nullptr);

// The length of the longest start of `bytes` made of whole, valid sequences: the part that
// Utf8ToUtf16 and Utf16ToUtf8 give back unchanged.
std::size_t ValidUtf8Prefix(std::span<const std::uint8_t> bytes);

}  // namespace platform
