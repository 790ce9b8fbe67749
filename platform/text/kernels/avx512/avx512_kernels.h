// SPDX-FileCopyrightText: 2026 The scramble64 developers
// SPDX-License-Identifier: MIT
#pragma once

// GCC 12's AVX-512 headers start several intrinsics from an undefined value, which its
// -Wmaybe-uninitialized then reports wherever they are inlined (GCC bug 105593): the kernels
// include them through here, after this.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <immintrin.h>

#include <cstddef>
#include <cstdint>

#include "platform/text/kernels/kernel_set.h"

// Compiled for AVX-512 (byte and word instructions, VBMI's byte permutes, VBMI2's compress)
// function by function, as the AVX2 kernels are. What each does is told in kernel_set.h.
#define SCRAMBLE64_AVX512 \
  __attribute__((target("avx2,avx512f,avx512bw,avx512vl,avx512vbmi,avx512vbmi2")))

namespace platform::kernels::avx512 {

// The kernels of its own where they are faster than the AVX2 ones; the AVX2 ones for the rest.
extern const KernelSet kSet;

// A line a step: 48 bytes and the 9 after them. For characters out as bytes and as UTF-16 units.
template <typename Char>
SCRAMBLE64_AVX512 std::size_t EncodeBase64Lines(const std::uint8_t* in, std::size_t lines,
                                                Char* out);
// 64 characters a step, and what is left in one step at the end; a whole line as this codec
// writes it in one. For characters as bytes and as UTF-16 units.
template <typename Char>
SCRAMBLE64_AVX512 KernelProgress DecodeBase64Groups(const Char* in, std::size_t count,
                                                    std::uint8_t* out);

// 32 units a step, up to the first block of 32 with a surrogate in it.
KernelProgress Utf16ToUtf8(const char16_t* in, std::size_t count, std::uint8_t* out,
                           std::size_t room);
// The characters that start in 64 bytes a step, until fewer than 66 bytes are left.
KernelProgress Utf8ToUtf16(const std::uint8_t* in, std::size_t count, char16_t* out);

// 16 pairs a step with one gather, the last step under a mask; a lone pair amid ASCII is left to
// the caller, as by the AVX2 kernel.
std::size_t DecodeDoubleBytePairs(const std::uint8_t* in, std::size_t count,
                                  const char16_t* pairUnits, char16_t* out);
// 16 units a step, gathering only those that need the table, the last step under a mask; stops
// where the AVX2 kernel does, and at a surrogate rather than before its block.
KernelProgress EncodeSingleBytes(const char16_t* in, std::size_t count,
                                 const std::uint16_t* unitBytes, bool asciiIsItself,
                                 char16_t highestMapped, std::uint8_t* out);

}  // namespace platform::kernels::avx512
