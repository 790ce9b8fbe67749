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

// The conversions done by glibc's iconv alone, with the replacement rules of
// WideCharToMultiByte and MultiByteToWideChar. Every code page has them; the faster paths must
// give exactly what they give.
std::vector<std::uint8_t> IconvWideCharToMultiByte(const CodePage& page, std::u16string_view text);
// With `consumed`, a sequence cut off by the end is left for a later call, and `consumed` says
// how many bytes were read.
std::u16string IconvMultiByteToWideChar(const CodePage& page, std::span<const std::uint8_t> bytes,
                                        std::size_t* consumed = nullptr);

}  // namespace platform
