// SPDX-FileCopyrightText: 2026 The scramble64 developers
// SPDX-License-Identifier: MIT
#include "portable_set.h"

namespace platform::kernels::portable {
namespace {

bool RunsHere() { return true; }

std::size_t EncodeBase64Lines(const std::uint8_t*, std::size_t, std::uint8_t*) { return 0; }
std::size_t EncodeBase64LinesUtf16(const std::uint8_t*, std::size_t, char16_t*) { return 0; }
KernelProgress DecodeBase64Groups(const std::uint8_t*, std::size_t, std::uint8_t*) {
  return {0, 0};
}
KernelProgress DecodeBase64GroupsUtf16(const char16_t*, std::size_t, std::uint8_t*) {
  return {0, 0};
}
std::size_t ValidUtf8(const std::uint8_t*, std::size_t) { return 0; }
KernelProgress Utf16ToUtf8(const char16_t*, std::size_t, std::uint8_t*, std::size_t) {
  return {0, 0};
}
KernelProgress Utf8ToUtf16(const std::uint8_t*, std::size_t, char16_t*) { return {0, 0}; }
Utf8Count CountUtf8(const char16_t*, std::size_t) { return {0, 0, 0}; }
std::size_t DecodeDoubleBytePairs(const std::uint8_t*, std::size_t, const char16_t*, char16_t*) {
  return 0;
}
KernelProgress EncodeSingleBytes(const char16_t*, std::size_t, const std::uint16_t*, bool, char16_t,
                                 std::uint8_t*) {
  return {0, 0};
}

}  // namespace

const KernelSet kSet = {
    .name = "portable",
    .runsHere = RunsHere,
    .encodeBase64Lines = EncodeBase64Lines,
    .encodeBase64LinesUtf16 = EncodeBase64LinesUtf16,
    .decodeBase64Groups = DecodeBase64Groups,
    .decodeBase64GroupsUtf16 = DecodeBase64GroupsUtf16,
    .validUtf8 = ValidUtf8,
    .utf16ToUtf8 = Utf16ToUtf8,
    .utf8ToUtf16 = Utf8ToUtf16,
    .countUtf8 = CountUtf8,
    .decodeDoubleBytePairs = DecodeDoubleBytePairs,
    .encodeSingleBytes = EncodeSingleBytes,
};

}  // namespace platform::kernels::portable
