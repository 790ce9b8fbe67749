// SPDX-FileCopyrightText: 2026 The scramble64 developers
// SPDX-License-Identifier: MIT
#include "avx512_kernels.h"

namespace platform::kernels::avx512 {
namespace {

// The first `count` lanes of a mask, for count up to 32.
SCRAMBLE64_AVX512 inline std::uint32_t FirstLanes(std::size_t count) {
  return static_cast<std::uint32_t>((std::uint64_t{1} << count) - 1);
}

constexpr int kLookUpsOneByOne = 4;

}  // namespace

SCRAMBLE64_AVX512 std::size_t DecodeDoubleBytePairs(const std::uint8_t* in, std::size_t count,
                                                    const char16_t* pairUnits, char16_t* out) {
  // A lone pair amid ASCII goes faster the caller's way.
  if (count < 16 || in[2] < 0x80) return 0;
  // Lead first: the pair's index is the byte-swapped 16 bits.
  const __m256i swapPairs = _mm256_setr_epi8(1, 0, 3, 2, 5, 4, 7, 6, 9, 8, 11, 10, 13, 12, 15, 14,
                                             1, 0, 3, 2, 5, 4, 7, 6, 9, 8, 11, 10, 13, 12, 15, 14);
  const __m256i lastDefined = _mm256_set1_epi16(static_cast<short>(0xFFFD));
  const __m256i asciiEnd = _mm256_set1_epi16(0x80);
  const __m256i leadBits = _mm256_set1_epi16(0xFF);
  std::size_t pairs = 0;
  // The last step takes the pairs that are left under a mask.
  for (std::size_t left = count / 2; left != 0;) {
    const std::size_t step = left < 16 ? left : 16;
    const std::uint32_t whole = FirstLanes(step);
    const __m256i bytes = step == 16
                              ? _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + 2 * pairs))
                              : _mm256_maskz_loadu_epi8(FirstLanes(2 * step), in + 2 * pairs);
    // An ASCII byte where a lead would be ends the run of pairs: the caller goes on from it,
    // and the gather does not fetch what lies past it.
    const std::uint32_t asciiLeads = _mm256_mask_cmplt_epu16_mask(
        static_cast<__mmask16>(whole), _mm256_and_si256(bytes, leadBits), asciiEnd);
    const auto lanes =
        static_cast<__mmask16>(asciiLeads != 0 ? FirstLanes(__builtin_ctz(asciiLeads)) : whole);
    if (lanes == 0) return pairs;
    // A gather costs the same however few lanes it reads: the last few pairs of a run are
    // looked up one by one.
    if (lanes != whole && __builtin_popcount(lanes) <= kLookUpsOneByOne) {
      const std::uint8_t* const from = in + 2 * pairs;
      const auto taken = static_cast<std::size_t>(__builtin_popcount(lanes));
      for (std::size_t lane = 0; lane < taken; ++lane) {
        const char16_t unit = pairUnits[from[2 * lane] << 8 | from[2 * lane + 1]];
        if (unit > 0xFFFD) return pairs + lane;
        out[pairs + lane] = unit;
      }
      return pairs + taken;
    }
    const __m512i indices = _mm512_cvtepu16_epi32(_mm256_shuffle_epi8(bytes, swapPairs));
    const __m256i units = _mm512_cvtepi32_epi16(
        _mm512_mask_i32gather_epi32(_mm512_setzero_si512(), lanes, indices, pairUnits, 2));
    // The loop only goes on while every pair is a character, so each next pair starts one.
    const std::uint32_t undefined = _mm256_mask_cmpgt_epu16_mask(lanes, units, lastDefined);
    if (lanes == 0xFFFF) {
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + pairs), units);
    } else {
      _mm256_mask_storeu_epi16(out + pairs, lanes, units);
    }
    if (undefined != 0) return pairs + static_cast<unsigned>(__builtin_ctz(undefined));
    if (lanes != whole) return pairs + static_cast<unsigned>(__builtin_popcount(lanes));
    pairs += step;
    left -= step;
  }
  return pairs;
}

// Sixteen units to their bytes; `lanes` (a prefix) are the ones to take.
SCRAMBLE64_AVX512 inline __m128i SingleBytesOf(const char16_t* from, __m256i units, __mmask16 lanes,
                                               __mmask16 ascii, const std::uint16_t* unitBytes,
                                               bool asciiIsItself, __m256i highest) {
  const __m256i questionMarks = _mm256_set1_epi16('?');
  // Units past the last the code page has, such as CJK text in a Western one, are all "?";
  // where ASCII is itself, it needs no look-up either. The gather reads only the rest.
  const __mmask16 beyond = _mm256_cmpgt_epu16_mask(units, highest);
  const auto lookedUp = static_cast<__mmask16>(lanes & ~beyond & (asciiIsItself ? ~ascii : 0xFFFF));
  __m256i codes = _mm256_mask_mov_epi16(units, beyond, questionMarks);
  // A gather costs the same however few lanes it reads: a few letters amid ASCII or CJK are
  // looked up one by one.
  if (lookedUp != 0 && __builtin_popcount(lookedUp) <= kLookUpsOneByOne) {
    for (std::uint32_t rest = lookedUp; rest != 0; rest &= rest - 1) {
      const int lane = __builtin_ctz(rest);
      const std::uint16_t code = unitBytes[from[lane]];
      codes = _mm256_mask_set1_epi16(codes, static_cast<__mmask16>(1u << lane),
                                     static_cast<short>(code == 0xFFFF ? '?' : code));
    }
  } else if (lookedUp != 0) {
    const __m256i found = _mm512_cvtepi32_epi16(_mm512_mask_i32gather_epi32(
        _mm512_setzero_si512(), lookedUp, _mm512_cvtepu16_epi32(units), unitBytes, 2));
    codes = _mm256_mask_mov_epi16(codes, lookedUp, found);
    codes = _mm256_mask_mov_epi16(codes, _mm256_cmpeq_epi16_mask(codes, _mm256_set1_epi16(-1)),
                                  questionMarks);
  }
  return _mm256_cvtepi16_epi8(codes);
}

SCRAMBLE64_AVX512 inline __mmask16 SurrogatesIn(__m256i units, __mmask16 lanes) {
  return _mm256_mask_cmpeq_epi16_mask(
      lanes, _mm256_and_si256(units, _mm256_set1_epi16(static_cast<short>(0xF800))),
      _mm256_set1_epi16(static_cast<short>(0xD800)));
}

SCRAMBLE64_AVX512 KernelProgress EncodeSingleBytes(const char16_t* in, std::size_t count,
                                                   const std::uint16_t* unitBytes,
                                                   bool asciiIsItself, char16_t highestMapped,
                                                   std::uint8_t* out) {
  std::size_t done = 0;
  // So does a lone letter amid ASCII.
  if (count < 8 || in[1] < 0x80) return {0, 0};
  const __m256i highest = _mm256_set1_epi16(static_cast<short>(highestMapped));
  const __m256i asciiEnd = _mm256_set1_epi16(0x80);
  // Whole steps go on by 16 whatever the units are, so that the next load does not wait on
  // this one's; a step with a surrogate, and the last step, take a prefix under a mask.
  auto lanes = static_cast<__mmask16>(0xFFFF);
  __m256i units;
  for (;; done += 16) {
    const std::size_t left = count - done;
    if (left < 16) {
      if (left == 0) return {done, done};
      lanes = static_cast<__mmask16>(FirstLanes(left));
      units = _mm256_maskz_loadu_epi16(lanes, in + done);
      break;
    }
    units = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + done));
    const __mmask16 ascii = _mm256_cmplt_epu16_mask(units, asciiEnd);
    // Runs of ASCII go faster the caller's way.
    if (ascii == 0xFFFF && done != 0) return {done, done};
    if (SurrogatesIn(units, lanes) != 0) break;
    _mm_storeu_si128(
        reinterpret_cast<__m128i*>(out + done),
        SingleBytesOf(in + done, units, lanes, ascii, unitBytes, asciiIsItself, highest));
  }
  // Up to the first surrogate, which the caller reads.
  const std::uint32_t surrogates = SurrogatesIn(units, lanes);
  if (surrogates != 0) lanes = static_cast<__mmask16>(FirstLanes(__builtin_ctz(surrogates)));
  if (lanes == 0) return {done, done};
  const __mmask16 ascii = _mm256_mask_cmplt_epu16_mask(lanes, units, asciiEnd);
  if (ascii == lanes && done != 0) return {done, done};
  _mm_mask_storeu_epi8(
      out + done, lanes,
      SingleBytesOf(in + done, units, lanes, ascii, unitBytes, asciiIsItself, highest));
  done += static_cast<std::size_t>(__builtin_popcount(lanes));
  return {done, done};
}

}  // namespace platform::kernels::avx512
