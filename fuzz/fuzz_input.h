// SPDX-FileCopyrightText: 2026 The scramble64 developers
// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>

#include "platform/text/code_page.h"

namespace fuzzing {

// The first byte picks one of the known code pages; the rest is the payload.
struct FuzzInput {
  const platform::CodePage* codePage = nullptr;
  std::span<const std::uint8_t> payload;
};

// The one known code page with shift sequences, which are bytes that stand for no character.
inline bool IsStateful(const platform::CodePage& page) { return page.Number() == 50220; }

inline FuzzInput SplitInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return {};
  const auto pages = platform::CodePage::Known();
  return {&pages[data[0] % pages.size()], std::span(data + 1, size - 1)};
}

inline std::u16string AsUtf16(std::span<const std::uint8_t> bytes) {
  std::u16string text(bytes.size() / 2, u'\0');
  std::memcpy(text.data(), bytes.data(), text.size() * sizeof(char16_t));
  return text;
}

}  // namespace fuzzing
