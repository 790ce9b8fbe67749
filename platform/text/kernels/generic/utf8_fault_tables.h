// SPDX-FileCopyrightText: 2026 The scramble64 developers
// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstdint>

// The nibble tables of John Keiser's and Daniel Lemire's UTF-8 check ("Validating UTF-8 in less
// than one instruction per byte"), which every vector set looks its bytes up in: a byte's fault
// bits are those its first byte's two nibbles and the next byte's high nibble all flag. The
// bytes two and three after a three- or four-byte lead are left to the sets, which find them by
// saturating subtraction: they must be continuations, exactly the bytes flagged
// kTwoContinuations here.

namespace platform::kernels::generic::utf8_faults {

constexpr std::uint8_t kTooShort = 1 << 0;   // lead or ASCII, then a lead or ASCII too early
constexpr std::uint8_t kTooLong = 1 << 1;    // ASCII, then a continuation
constexpr std::uint8_t kOverlong3 = 1 << 2;  // E0 80..9F
constexpr std::uint8_t kTooLarge = 1 << 3;   // F4 90..BF, F5..FF
constexpr std::uint8_t kSurrogate = 1 << 4;  // ED A0..BF
constexpr std::uint8_t kOverlong2 = 1 << 5;  // C0, C1
constexpr std::uint8_t kTooLarge1000 = 1 << 6;
constexpr std::uint8_t kOverlong4 = 1 << 6;  // F0 80..8F
constexpr std::uint8_t kTwoContinuations = 1 << 7;
constexpr std::uint8_t kCarry = kTooShort | kTooLong | kTwoContinuations;
constexpr std::uint8_t kLarge = kCarry | kTooLarge | kTooLarge1000;
constexpr std::uint8_t kContinuation = kTooLong | kOverlong2 | kTwoContinuations;

using Table = std::array<std::uint8_t, 16>;

constexpr Table kByHighNibbleOfFirst = {kTooLong,
                                        kTooLong,
                                        kTooLong,
                                        kTooLong,
                                        kTooLong,
                                        kTooLong,
                                        kTooLong,
                                        kTooLong,
                                        kTwoContinuations,
                                        kTwoContinuations,
                                        kTwoContinuations,
                                        kTwoContinuations,
                                        kTooShort | kOverlong2,
                                        kTooShort,
                                        kTooShort | kOverlong3 | kSurrogate,
                                        kTooShort | kTooLarge | kTooLarge1000 | kOverlong4};
constexpr Table kByLowNibbleOfFirst = {kCarry | kOverlong3 | kOverlong2 | kOverlong4,
                                       kCarry | kOverlong2,
                                       kCarry,
                                       kCarry,
                                       kCarry | kTooLarge,
                                       kLarge,
                                       kLarge,
                                       kLarge,
                                       kLarge,
                                       kLarge,
                                       kLarge,
                                       kLarge,
                                       kLarge,
                                       kLarge | kSurrogate,
                                       kLarge,
                                       kLarge};
constexpr Table kByHighNibbleOfSecond = {kTooShort,
                                         kTooShort,
                                         kTooShort,
                                         kTooShort,
                                         kTooShort,
                                         kTooShort,
                                         kTooShort,
                                         kTooShort,
                                         kContinuation | kOverlong3 | kTooLarge1000 | kOverlong4,
                                         kContinuation | kOverlong3 | kTooLarge,
                                         kContinuation | kSurrogate | kTooLarge,
                                         kContinuation | kSurrogate | kTooLarge,
                                         kTooShort,
                                         kTooShort,
                                         kTooShort,
                                         kTooShort};

}  // namespace platform::kernels::generic::utf8_faults
