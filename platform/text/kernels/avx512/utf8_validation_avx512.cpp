// SPDX-FileCopyrightText: 2026 The scramble64 developers
// SPDX-License-Identifier: MIT
#include "avx512_kernels.h"

#include <array>

#include "platform/text/kernels/utf8_fault_tables.h"

namespace platform::kernels::avx512 {
namespace {

using namespace utf8_faults;

// The byte of `table` each nibble picks.
SCRAMBLE64_AVX512 inline __m512i Lookup(__m512i nibbles, const Table& table) {
  return _mm512_shuffle_epi8(
      _mm512_broadcast_i32x4(_mm_loadu_si128(reinterpret_cast<const __m128i*>(table.data()))),
      nibbles);
}

// For a byte permute over `previous` and `input` together: each byte takes the one `N` places
// before it, the last of `previous` coming in first.
template <int N>
constexpr std::array<std::uint8_t, 64> kBefore = [] {
  std::array<std::uint8_t, 64> indices{};
  for (int i = 0; i < 64; ++i) indices[i] = static_cast<std::uint8_t>(64 - N + i);
  return indices;
}();

template <int N>
SCRAMBLE64_AVX512 inline __m512i Before(__m512i input, __m512i previous) {
  return _mm512_permutex2var_epi8(previous, _mm512_loadu_si512(kBefore<N>.data()), input);
}

SCRAMBLE64_AVX512 inline __m512i HighNibbles(__m512i bytes) {
  return _mm512_and_si512(_mm512_srli_epi16(bytes, 4), _mm512_set1_epi8(0x0F));
}

// A bit for every byte with a fault.
SCRAMBLE64_AVX512 inline __mmask64 Faults(__m512i input, __m512i previous) {
  const __m512i previous1 = Before<1>(input, previous);
  const __m512i special = _mm512_and_si512(
      _mm512_and_si512(
          Lookup(HighNibbles(previous1), kByHighNibbleOfFirst),
          Lookup(_mm512_and_si512(previous1, _mm512_set1_epi8(0x0F)), kByLowNibbleOfFirst)),
      Lookup(HighNibbles(input), kByHighNibbleOfSecond));
  const __m512i thirdByte =
      _mm512_subs_epu8(Before<2>(input, previous), _mm512_set1_epi8(kSubtractFromTwoBefore));
  const __m512i fourthByte =
      _mm512_subs_epu8(Before<3>(input, previous), _mm512_set1_epi8(kSubtractFromThreeBefore));
  const __m512i mustBeContinuation = _mm512_and_si512(_mm512_or_si512(thirdByte, fourthByte),
                                                      _mm512_set1_epi8(static_cast<char>(0x80)));
  return _mm512_test_epi8_mask(_mm512_xor_si512(mustBeContinuation, special), _mm512_set1_epi8(-1));
}

// The lowest lead byte that starts a character the block does not finish, in its last three
// bytes.
constexpr std::array<std::uint8_t, 64> kUnfinishedFrom = [] {
  std::array<std::uint8_t, 64> limits{};
  limits[61] = kFirstFourByteLead;
  limits[62] = kFirstThreeByteLead;
  limits[63] = kFirstTwoByteLead;
  return limits;
}();

SCRAMBLE64_AVX512 inline bool Unfinished(__m512i input) {
  constexpr __mmask64 kLastThree = __mmask64{7} << 61;
  return _mm512_mask_cmpge_epu8_mask(kLastThree, input,
                                     _mm512_loadu_si512(kUnfinishedFrom.data())) != 0;
}

}  // namespace

SCRAMBLE64_AVX512 std::size_t ValidUtf8(const std::uint8_t* in, std::size_t size) {
  std::size_t done = 0;
  __m512i previous = _mm512_setzero_si512();
  bool unfinished = false;
  for (; size - done >= 64; done += 64) {
    const __m512i input = _mm512_loadu_si512(in + done);
    if (_mm512_movepi8_mask(input) == 0) {
      if (unfinished) break;
    } else {
      if (Faults(input, previous) != 0) break;
      unfinished = Unfinished(input);
    }
    previous = input;
  }
  // The last character before `done` may go on past it: leave it to the caller.
  return StartOfLastCharacter(in, done);
}

}  // namespace platform::kernels::avx512
