// SPDX-FileCopyrightText: 2026 The scramble64 developers
// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

#include "platform/text/encoding.h"

namespace scramble64 {

// The text's bytes in the active code page, scrambled, as Base64 in 76-character CR LF lines.
std::u16string EncodeText(std::u16string_view text);
std::u16string EncodeText(std::u16string_view text, const platform::TEncoding& encoding);

// The way back; reads any text leniently. Raises platform::EEncodingError only when the bytes it
// reads yield no character at all in the code page.
std::u16string DecodeText(std::u16string_view text);
std::u16string DecodeText(std::u16string_view text, const platform::TEncoding& encoding);

}  // namespace scramble64
