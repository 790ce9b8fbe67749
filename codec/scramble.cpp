// SPDX-FileCopyrightText: 2026 The scramble64 developers
// SPDX-License-Identifier: MIT
#include "scramble.h"

namespace scramble64 {

void ScrambleBytes(std::span<std::uint8_t> bytes) {
  for (std::uint8_t& byte : bytes) byte = static_cast<std::uint8_t>(ScrambleConstant - byte);
}

void ScrambleBytes(std::span<const std::uint8_t> bytes, std::uint8_t* out) {
  for (const std::uint8_t byte : bytes) *out++ = static_cast<std::uint8_t>(ScrambleConstant - byte);
}

}  // namespace scramble64
