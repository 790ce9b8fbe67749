// SPDX-FileCopyrightText: 2026 The scramble64 developers
// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/text/kernels/kernel_set.h"

// NEON is part of every ARMv8-A processor, so these kernels need no check before they run. What
// each does is told in kernel_set.h.
namespace platform::kernels::neon {

extern const KernelSet kSet;

// A line a step: 48 bytes through the de-interleaving loads and 9 from the 16 that end the line.
// For characters out as bytes and as UTF-16 units.
template <typename Char>
std::size_t EncodeBase64Lines(const std::uint8_t* in, std::size_t lines, Char* out);
// 64 characters a step; a whole line as this codec writes it in one. For characters as bytes and
// as UTF-16 units.
template <typename Char>
KernelProgress DecodeBase64Groups(const Char* in, std::size_t count, std::uint8_t* out);

// 64 bytes a step, with comparisons alone while no byte is E0 or above; 16 bytes a step near the
// end.
std::size_t ValidUtf8(const std::uint8_t* in, std::size_t size);
// 16 units a step, up to the first block of 16 with a surrogate in it.
KernelProgress Utf16ToUtf8(const char16_t* in, std::size_t count, std::uint8_t* out,
                           std::size_t room);
// 16 bytes a step while they are ASCII.
KernelProgress Utf8ToUtf16(const std::uint8_t* in, std::size_t count, char16_t* out);

}  // namespace platform::kernels::neon
