// SPDX-FileCopyrightText: 2026 The scramble64 developers
// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <span>

namespace scramble64 {

// Fixed for good: every text ever encoded depends on it, and a text encoded under one value can
// never be decoded under another. Any byte makes the substitution its own inverse.
inline constexpr std::uint8_t ScrambleConstant = 0xA3;

// Replaces each byte b by (ScrambleConstant - b) mod 256; applying it twice restores the bytes.
void ScrambleBytes(std::span<std::uint8_t> bytes);
// The same, writing the result to `out`, which has room for all of them.
void ScrambleBytes(std::span<const std::uint8_t> bytes, std::uint8_t* out);

}  // namespace scramble64
