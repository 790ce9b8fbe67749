// SPDX-FileCopyrightText: 2026 The scramble64 developers
// SPDX-License-Identifier: MIT
#include "avx2_kernels.h"

#include <immintrin.h>

namespace platform::kernels::avx2 {

SCRAMBLE64_AVX2 std::size_t DecodeDoubleBytePairs(const std::uint8_t* in, std::size_t count,
                                                  const char16_t* pairUnits, char16_t* out) {
  // A lone pair amid ASCII goes faster the caller's way.
  if (count < 16 || in[2] < 0x80) return 0;
  std::size_t pairs = 0;
  while (count - 2 * pairs >= 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 2 * pairs));
    // Lead first: the pair's index is the byte-swapped 16 bits.
    const __m128i indices = _mm_shuffle_epi8(
        bytes, _mm_setr_epi8(1, 0, 3, 2, 5, 4, 7, 6, 9, 8, 11, 10, 13, 12, 15, 14));
    const __m256i gathered = _mm256_i32gather_epi32(reinterpret_cast<const int*>(pairUnits),
                                                    _mm256_cvtepu16_epi32(indices), 2);
    const __m256i units = _mm256_and_si256(gathered, _mm256_set1_epi32(0xFFFF));
    // The loop only goes on while every pair is a character, so each next pair starts one.
    const auto undefined = static_cast<unsigned>(_mm256_movemask_ps(
        _mm256_castsi256_ps(_mm256_cmpgt_epi32(units, _mm256_set1_epi32(0xFFFD)))));
    const __m256i packed = _mm256_packus_epi32(units, units);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + pairs),
                     _mm256_castsi256_si128(_mm256_permute4x64_epi64(packed, 0x08)));
    if (undefined != 0) return pairs + static_cast<unsigned>(__builtin_ctz(undefined));
    pairs += 8;
  }
  return pairs;
}

SCRAMBLE64_AVX2 KernelProgress EncodeSingleBytes(const char16_t* in, std::size_t count,
                                                 const std::uint16_t* unitBytes, bool asciiIsItself,
                                                 char16_t highestMapped, std::uint8_t* out) {
  KernelProgress progress{0, 0};
  // So does a lone letter amid ASCII.
  if (count < 8 || in[1] < 0x80) return progress;
  const __m128i beyond = _mm_set1_epi16(static_cast<short>(highestMapped + 1));
  while (count - progress.read >= 8) {
    const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + progress.read));
    const __m128i surrogates =
        _mm_cmpeq_epi16(_mm_and_si128(units, _mm_set1_epi16(static_cast<short>(0xF800))),
                        _mm_set1_epi16(static_cast<short>(0xD800)));
    if (_mm_movemask_epi8(surrogates) != 0) break;
    std::uint8_t* const to = out + progress.written;
    // Units past the last the code page has, such as CJK text in a Western one, are all "?";
    // ASCII amid them is itself.
    const __m128i isBeyond = highestMapped < 0xFFFF
                                 ? _mm_cmpeq_epi16(_mm_min_epu16(units, beyond), beyond)
                                 : _mm_setzero_si128();
    const __m128i isAscii = _mm_cmpeq_epi16(
        _mm_and_si128(units, _mm_set1_epi16(static_cast<short>(0xFF80))), _mm_setzero_si128());
    const int beyondLanes = _mm_movemask_epi8(isBeyond);
    const int asciiLanes = _mm_movemask_epi8(isAscii);
    // Runs of ASCII go faster the caller's way.
    if (asciiLanes == 0xFFFF && progress.read != 0) break;
    if (beyondLanes == 0xFFFF || (asciiIsItself && (beyondLanes | asciiLanes) == 0xFFFF)) {
      const __m128i codes = _mm_blendv_epi8(units, _mm_set1_epi16('?'), isBeyond);
      _mm_storel_epi64(reinterpret_cast<__m128i*>(to), _mm_packus_epi16(codes, codes));
    } else {
      const __m256i gathered = _mm256_i32gather_epi32(reinterpret_cast<const int*>(unitBytes),
                                                      _mm256_cvtepu16_epi32(units), 2);
      __m256i codes = _mm256_and_si256(gathered, _mm256_set1_epi32(0xFFFF));
      codes = _mm256_blendv_epi8(codes, _mm256_set1_epi32('?'),
                                 _mm256_cmpeq_epi32(codes, _mm256_set1_epi32(0xFFFF)));
      const __m128i codes16 =
          _mm256_castsi256_si128(_mm256_permute4x64_epi64(_mm256_packus_epi32(codes, codes), 0x08));
      _mm_storel_epi64(reinterpret_cast<__m128i*>(to), _mm_packus_epi16(codes16, codes16));
    }
    progress.read += 8;
    progress.written += 8;
  }
  return progress;
}

}  // namespace platform::kernels::avx2
