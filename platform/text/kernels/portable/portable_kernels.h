// SPDX-FileCopyrightText: 2026 The scramble64 developers
// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/text/kernels/kernel_set.h"

// Kernels that take nothing, so the plain loops do all the work: for any processor. A set that
// has no faster form of a kernel takes the one here. What each does is told in kernel_set.h.
namespace platform::kernels::portable {

extern const KernelSet kSet;

bool RunsHere();
std::size_t EncodeBase64Lines(const std::uint8_t* in, std::size_t lines, std::uint8_t* out);
std::size_t EncodeBase64LinesUtf16(const std::uint8_t* in, std::size_t lines, char16_t* out);
KernelProgress DecodeBase64Groups(const std::uint8_t* in, std::size_t count, std::uint8_t* out);
KernelProgress DecodeBase64GroupsUtf16(const char16_t* in, std::size_t count, std::uint8_t* out);
std::size_t ValidUtf8(const std::uint8_t* in, std::size_t size);
KernelProgress Utf16ToUtf8(const char16_t* in, std::size_t count, std::uint8_t* out,
                           std::size_t room);
KernelProgress Utf8ToUtf16(const std::uint8_t* in, std::size_t count, char16_t* out);
Utf8Count CountUtf8(const char16_t* in, std::size_t count);
std::size_t DecodeDoubleBytePairs(const std::uint8_t* in, std::size_t count,
                                  const char16_t* pairUnits, char16_t* out);
KernelProgress EncodeSingleBytes(const char16_t* in, std::size_t count,
                                 const std::uint16_t* unitBytes, bool asciiIsItself,
                                 char16_t highestMapped, std::uint8_t* out);

}  // namespace platform::kernels::portable
