// SPDX-FileCopyrightText: 2026 The scramble64 developers
// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "code_page_route.h"

namespace platform {

// What the lenient conversions of a code page that converts every character on its own replaced,
// told afterwards from the text and the bytes; `locate` finds where the first one is, which
// takes further conversions.

// The U+FFFD that reading `bytes` in the code page `route` converts gave `text` for bytes that are
// no character of it; `first` is an offset into `bytes`. A U+FFFD the bytes stand for is no
// replacement.
ReplacedBytes UndefinedSequences(const CodePageRoute& route, std::span<const std::uint8_t> bytes,
                                 std::u16string_view text, bool locate);
// The same for UTF-8.
ReplacedBytes UndefinedUtf8Sequences(std::span<const std::uint8_t> bytes, std::u16string_view text);

// The "?" that writing `text` as `bytes` wrote for characters the code page lacks; `first` is an
// offset into `text`.
ReplacedUnits MissingCharacters(const CodePageRoute& route, std::u16string_view text,
                                std::span<const std::uint8_t> bytes, bool locate);

}  // namespace platform
