// SPDX-FileCopyrightText: 2026 The scramble64 developers
// SPDX-License-Identifier: MIT
#include "portable_kernels.h"

namespace platform::kernels::portable {

bool RunsHere() { return true; }

std::size_t EncodeBase64Lines(const std::uint8_t* /*in*/, std::size_t /*lines*/,
                              std::uint8_t* /*out*/) {
  return 0;
}
std::size_t EncodeBase64LinesUtf16(const std::uint8_t* /*in*/, std::size_t /*lines*/,
                                   char16_t* /*out*/) {
  return 0;
}
KernelProgress DecodeBase64Groups(const std::uint8_t* /*in*/, std::size_t /*count*/,
                                  std::uint8_t* /*out*/) {
  return {0, 0};
}
KernelProgress DecodeBase64GroupsUtf16(const char16_t* /*in*/, std::size_t /*count*/,
                                       std::uint8_t* /*out*/) {
  return {0, 0};
}
std::size_t ValidUtf8(const std::uint8_t* /*in*/, std::size_t /*size*/) { return 0; }
KernelProgress Utf16ToUtf8(const char16_t* /*in*/, std::size_t /*count*/, std::uint8_t* /*out*/,
                           std::size_t /*room*/) {
  return {0, 0};
}
KernelProgress Utf8ToUtf16(const std::uint8_t* /*in*/, std::size_t /*count*/, char16_t* /*out*/) {
  return {0, 0};
}
Utf8Count CountUtf8(const char16_t* /*in*/, std::size_t /*count*/) { return {0, 0, 0}; }
std::size_t DecodeDoubleBytePairs(const std::uint8_t* /*in*/, std::size_t /*count*/,
                                  const char16_t* /*pairUnits*/, char16_t* /*out*/) {
  return 0;
}
KernelProgress EncodeSingleBytes(const char16_t* /*in*/, std::size_t /*count*/,
                                 const std::uint16_t* /*unitBytes*/, bool /*asciiIsItself*/,
                                 char16_t /*highestMapped*/, std::uint8_t* /*out*/) {
  return {0, 0};
}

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
