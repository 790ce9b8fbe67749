// SPDX-FileCopyrightText: 2026 The scramble64 developers
// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/text/kernels/kernel_set.h"

// Compiled for AVX-512 (byte and word instructions, VBMI's byte permutes) function by function,
// as the AVX2 kernels are. What each does is told in kernel_set.h.
#define SCRAMBLE64_AVX512 __attribute__((target("avx2,avx512f,avx512bw,avx512vl,avx512vbmi")))

namespace platform::kernels::avx512 {

// The kernels of its own where they are faster than the AVX2 ones; the AVX2 ones for the rest.
extern const KernelSet kSet;

// 48 bytes a step.
std::size_t EncodeBase64Lines(const std::uint8_t* in, std::size_t lines, std::uint8_t* out);
std::size_t EncodeBase64LinesUtf16(const std::uint8_t* in, std::size_t lines, char16_t* out);
// 64 characters a step, and what is left in one step at the end; a whole line as this codec
// writes it in one.
KernelProgress DecodeBase64Groups(const std::uint8_t* in, std::size_t count, std::uint8_t* out);
KernelProgress DecodeBase64GroupsUtf16(const char16_t* in, std::size_t count, std::uint8_t* out);

}  // namespace platform::kernels::avx512
