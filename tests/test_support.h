// SPDX-FileCopyrightText: 2026 The scramble64 developers
// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text/code_page.h"
#include "platform/text/encoding.h"

namespace testing_support {

inline std::vector<std::uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

// A row of a table of cases: a text and the code page it is written in.
struct TextInCodePage {
  unsigned codePage;
  std::u16string text;
};

inline platform::TEncoding EncodingFor(unsigned codePage) {
  return platform::TEncoding(platform::CodePage::FromNumber(codePage).value());
}

}  // namespace testing_support
