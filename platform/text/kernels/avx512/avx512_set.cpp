// SPDX-FileCopyrightText: 2026 The scramble64 developers
// SPDX-License-Identifier: MIT
#include "avx512_kernels.h"
#include "platform/text/kernels/avx2/avx2_kernels.h"

namespace platform::kernels::avx512 {
namespace {

bool RunsHere() {
  return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("avx512bw") &&
         __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("avx512vbmi") &&
         __builtin_cpu_supports("avx512vbmi2");
}

}  // namespace

const KernelSet kSet = {
    .name = "avx512",
    .runsHere = RunsHere,
    .encodeBase64Lines = EncodeBase64Lines<std::uint8_t>,
    .encodeBase64LinesUtf16 = EncodeBase64Lines<char16_t>,
    .decodeBase64Groups = DecodeBase64Groups<std::uint8_t>,
    .decodeBase64GroupsUtf16 = DecodeBase64Groups<char16_t>,
    .validUtf8 = avx2::ValidUtf8,
    .utf16ToUtf8 = Utf16ToUtf8,
    .utf8ToUtf16 = Utf8ToUtf16,
    .countUtf8 = avx2::CountUtf8,
    .decodeDoubleBytePairs = DecodeDoubleBytePairs,
    .encodeSingleBytes = EncodeSingleBytes,
};

}  // namespace platform::kernels::avx512
