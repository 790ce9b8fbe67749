// SPDX-FileCopyrightText: 2026 The scramble64 developers
// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// The nibble tables of John Keiser's and Daniel Lemire's lookup method for checking UTF-8
// ("Validating UTF-8 in less than one instruction per byte"), shared by every vector width: each
// byte and the byte before it are looked up by their nibbles, and a fault shows as a bit that all
// three lookups leave set.

namespace platform::kernels::utf8_faults {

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
constexpr std::uint8_t kLarge = kCarry | kTooLarge | kTooLarge1000;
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
constexpr std::uint8_t kContinuation = kTooLong | kOverlong2 | kTwoContinuations;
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

// A byte two after a three- or four-byte lead, or three after a four-byte lead, must be a
// continuation: exactly the bytes flagged kTwoContinuations above. Subtracted with saturation from
// the byte two before, the first leaves the high bit set only where that byte is E0 or above; the
// second, from the byte three before, only where it is F0 or above.
constexpr std::uint8_t kSubtractFromTwoBefore = 0x60;
constexpr std::uint8_t kSubtractFromThreeBefore = 0x70;

// The first lead byte of a character of two, three and four bytes, for the ends of a checked
// block, where a character may start that the block does not finish.
constexpr std::uint8_t kFirstTwoByteLead = 0xC0;
constexpr std::uint8_t kFirstThreeByteLead = 0xE0;
constexpr std::uint8_t kFirstFourByteLead = 0xF0;

// Where a check stopped after `done` bytes, the start of the character that may go on past it.
inline std::size_t StartOfLastCharacter(const std::uint8_t* in, std::size_t done) {
  std::size_t start = done;
  while (start > 0 && done - start < 3 && (in[start - 1] & 0xC0) == 0x80) --start;
  if (start > 0 && in[start - 1] >= 0xC0) --start;
  return start;
}

}  // namespace platform::kernels::utf8_faults
