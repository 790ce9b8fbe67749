// SPDX-FileCopyrightText: 2026 The scramble64 developers
// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/text/kernels/kernel_set.h"

// The kernels are compiled for AVX2 function by function, so the rest of the program keeps to
// the baseline and runs on any x86-64 processor. What each does is told in kernel_set.h.
#define SCRAMBLE64_AVX2 __attribute__((target("avx2")))

namespace platform::kernels::avx2 {

extern const KernelSet kSet;

// A line a step: two steps of 24 bytes and one of 9. For characters out as bytes and as UTF-16
// units.
template <typename Char>
SCRAMBLE64_AVX2 std::size_t EncodeBase64Lines(const std::uint8_t* in, std::size_t lines, Char* out);
// 32 characters a step; a whole line as this codec writes it in one. For characters as bytes and
// as UTF-16 units.
template <typename Char>
SCRAMBLE64_AVX2 KernelProgress DecodeBase64Groups(const Char* in, std::size_t count,
                                                  std::uint8_t* out);

// 32 bytes a step.
std::size_t ValidUtf8(const std::uint8_t* in, std::size_t size);
// 16 units a step, up to the first block of 16 with a surrogate in it.
KernelProgress Utf16ToUtf8(const char16_t* in, std::size_t count, std::uint8_t* out,
                           std::size_t room);
// Until fewer than 32 bytes are left.
KernelProgress Utf8ToUtf16(const std::uint8_t* in, std::size_t count, char16_t* out);
// 16 units a step.
Utf8Count CountUtf8(const char16_t* in, std::size_t count);

// Eight pairs a step, while fewer than 16 bytes are left; a lone pair amid ASCII (one whose next
// byte is ASCII) is left to the caller, which is faster at it.
std::size_t DecodeDoubleBytePairs(const std::uint8_t* in, std::size_t count,
                                  const char16_t* pairUnits, char16_t* out);
// Eight units a step; stops at eight ASCII units after the first step, which the caller copies
// faster, and leaves a lone letter amid ASCII to it too.
KernelProgress EncodeSingleBytes(const char16_t* in, std::size_t count,
                                 const std::uint16_t* unitBytes, bool asciiIsItself,
                                 char16_t highestMapped, std::uint8_t* out);

}  // namespace platform::kernels::avx2
