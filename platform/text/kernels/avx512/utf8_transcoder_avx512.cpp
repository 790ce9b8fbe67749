// SPDX-FileCopyrightText: 2026 The scramble64 developers
// SPDX-License-Identifier: MIT
#include "avx512_kernels.h"

#include <array>

#include "platform/text/utf16.h"

// Both directions work out every unit or character in place, in the same lanes, and then close the
// gaps with VBMI2's compress instead of looking up a shuffle per pattern: UTF-16 units become their
// UTF-8 bytes in a slot of two or four bytes each, and UTF-8 bytes become a unit at every lead.

namespace platform::kernels::avx512 {
namespace {

// Every unit's bytes from the lowest, in 16 bits: the unit itself if ASCII, else lead and
// continuation. For units below U+0800 only.
SCRAMBLE64_AVX512 inline __m512i TwoByteSlots(__m512i units, __mmask32 ascii) {
  const __m512i lead = _mm512_or_si512(_mm512_srli_epi16(units, 6), _mm512_set1_epi16(0xC0));
  const __m512i continuation = _mm512_slli_epi16(
      _mm512_or_si512(_mm512_and_si512(units, _mm512_set1_epi16(0x3F)), _mm512_set1_epi16(0x80)),
      8);
  return _mm512_mask_mov_epi16(_mm512_or_si512(lead, continuation), ascii, units);
}

// The same in 32 bits, for 16 units of any kind but surrogates (widened to 32 bits).
SCRAMBLE64_AVX512 inline __m512i FourByteSlots(__m512i units) {
  const __m512i low6 = _mm512_set1_epi32(0x3F);
  const __m512i continuation = _mm512_set1_epi32(0x80);
  const __m512i last = _mm512_or_si512(_mm512_and_si512(units, low6), continuation);
  const __m512i middle =
      _mm512_or_si512(_mm512_and_si512(_mm512_srli_epi32(units, 6), low6), continuation);
  const __m512i three =
      _mm512_or_si512(_mm512_or_si512(_mm512_srli_epi32(units, 12), _mm512_set1_epi32(0xE0)),
                      _mm512_or_si512(_mm512_slli_epi32(middle, 8), _mm512_slli_epi32(last, 16)));
  const __m512i two =
      _mm512_or_si512(_mm512_or_si512(_mm512_srli_epi32(units, 6), _mm512_set1_epi32(0xC0)),
                      _mm512_slli_epi32(last, 8));
  const __mmask16 atLeastTwo = _mm512_cmpge_epu32_mask(units, _mm512_set1_epi32(0x80));
  const __mmask16 atLeastThree = _mm512_cmpge_epu32_mask(units, _mm512_set1_epi32(0x800));
  return _mm512_mask_mov_epi32(_mm512_mask_mov_epi32(units, atLeastTwo, two), atLeastThree, three);
}

// Writes the bytes of `slots` that belong to a character: the first of every slot, where a NUL
// stands for itself, and every other byte that is not zero. Writes 64 bytes and returns how many
// of them count.
SCRAMBLE64_AVX512 inline std::size_t WriteSlots(__m512i slots, __mmask64 firstOfEach,
                                                std::uint8_t* out) {
  const __mmask64 used = _mm512_test_epi8_mask(slots, slots) | firstOfEach;
  _mm512_storeu_si512(out, _mm512_maskz_compress_epi8(used, slots));
  return static_cast<std::size_t>(__builtin_popcountll(used));
}

// The low and the high byte of the unit of a character of one to three bytes that starts at each
// byte, from that byte and the two after it. Bytes are shifted in 16 bits and masked, since there
// are no byte shifts: the mask keeps only bits of the byte's own.
struct UnitBytes {
  __m512i low;
  __m512i high;
};

SCRAMBLE64_AVX512 inline __m512i ShiftedLeft(__m512i bytes, int bits, int keep) {
  return _mm512_and_si512(_mm512_slli_epi16(bytes, bits),
                          _mm512_set1_epi8(static_cast<char>(keep)));
}

SCRAMBLE64_AVX512 inline __m512i ShiftedRight(__m512i bytes, int bits, int keep) {
  return _mm512_and_si512(_mm512_srli_epi16(bytes, bits),
                          _mm512_set1_epi8(static_cast<char>(keep)));
}

// Without `ThreeBytes`, for characters of one and two bytes only.
template <bool ThreeBytes>
SCRAMBLE64_AVX512 inline UnitBytes UnitBytesAt(const std::uint8_t* at) {
  const __m512i lead = _mm512_loadu_si512(at);
  const __m512i second = _mm512_loadu_si512(at + 1);
  const __m512i low6 = _mm512_set1_epi8(0x3F);
  const __mmask64 atLeastTwo =
      _mm512_cmpge_epu8_mask(lead, _mm512_set1_epi8(static_cast<char>(0xC0)));
  // Two bytes: 110abcde 10fghijk is 00000abc defghijk.
  __m512i low = _mm512_mask_mov_epi8(
      lead, atLeastTwo,
      _mm512_or_si512(ShiftedLeft(lead, 6, 0xC0), _mm512_and_si512(second, low6)));
  __m512i high = _mm512_maskz_mov_epi8(atLeastTwo, ShiftedRight(lead, 2, 0x07));
  if constexpr (!ThreeBytes) return {low, high};
  const __mmask64 atLeastThree =
      _mm512_cmpge_epu8_mask(lead, _mm512_set1_epi8(static_cast<char>(0xE0)));
  // Three bytes: 1110abcd 10efghij 10klmnop is abcdefgh ijklmnop.
  const __m512i third = _mm512_loadu_si512(at + 2);
  low = _mm512_mask_mov_epi8(
      low, atLeastThree,
      _mm512_or_si512(ShiftedLeft(second, 6, 0xC0), _mm512_and_si512(third, low6)));
  high = _mm512_mask_mov_epi8(
      high, atLeastThree,
      _mm512_or_si512(ShiftedLeft(lead, 4, 0xF0), ShiftedRight(second, 2, 0x0F)));
  return {low, high};
}

// Byte permutes that interleave low and high bytes into the first and the last 32 units.
constexpr std::array<std::array<std::uint8_t, 64>, 2> kInterleavings = [] {
  std::array<std::array<std::uint8_t, 64>, 2> interleavings{};
  for (std::size_t half = 0; half < 2; ++half) {
    for (std::size_t unit = 0; unit < 32; ++unit) {
      interleavings[half][2 * unit] = static_cast<std::uint8_t>(32 * half + unit);
      interleavings[half][2 * unit + 1] = static_cast<std::uint8_t>(64 + 32 * half + unit);
    }
  }
  return interleavings;
}();

// The units of the characters that start where `leads` has a bit, of the 64 bytes at `at`; writes
// exactly those and returns how many.
template <bool ThreeBytes>
SCRAMBLE64_AVX512 inline std::size_t WriteUnitsOf(const std::uint8_t* at, __mmask64 leads,
                                                  char16_t* out) {
  const UnitBytes bytes = UnitBytesAt<ThreeBytes>(at);
  const __m512i low = _mm512_maskz_compress_epi8(leads, bytes.low);
  const __m512i high = _mm512_maskz_compress_epi8(leads, bytes.high);
  const auto count = static_cast<unsigned>(__builtin_popcountll(leads));
  const __mmask64 written = count == 64 ? ~__mmask64{0} : (__mmask64{1} << count) - 1;
  _mm512_mask_storeu_epi16(
      out, static_cast<__mmask32>(written),
      _mm512_permutex2var_epi8(low, _mm512_loadu_si512(kInterleavings[0].data()), high));
  if (count > 32) {
    _mm512_mask_storeu_epi16(
        out + 32, static_cast<__mmask32>(written >> 32),
        _mm512_permutex2var_epi8(low, _mm512_loadu_si512(kInterleavings[1].data()), high));
  }
  return count;
}

// A four-byte sequence, rare in any text, as its surrogate pair.
inline void WriteSurrogatePair(const std::uint8_t* in, char16_t* out) {
  const SurrogatePair pair = PairOf((in[0] & 0x07u) << 18 | (in[1] & 0x3Fu) << 12 |
                                    (in[2] & 0x3Fu) << 6 | (in[3] & 0x3Fu));
  out[0] = pair.high;
  out[1] = pair.low;
}

}  // namespace

SCRAMBLE64_AVX512 KernelProgress Utf16ToUtf8(const char16_t* in, std::size_t count,
                                             std::uint8_t* out, std::size_t room) {
  // 32 units make at most 96 bytes, and the last store may reach 64 bytes past the 48 before it.
  constexpr std::size_t kMostWritten = 48 + 64;
  constexpr __mmask64 kFirstOfTwo = 0x5555555555555555;
  constexpr __mmask64 kFirstOfFour = 0x1111111111111111;
  KernelProgress progress{0, 0};
  while (count - progress.read >= 32 && room - progress.written >= kMostWritten) {
    const __m512i units = _mm512_loadu_si512(in + progress.read);
    std::uint8_t* const to = out + progress.written;
    const __mmask32 ascii = _mm512_cmplt_epu16_mask(units, _mm512_set1_epi16(0x80));
    if (ascii == 0xFFFFFFFF) {
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(to), _mm512_cvtepi16_epi8(units));
      progress.read += 32;
      progress.written += 32;
      continue;
    }
    if (_mm512_cmplt_epu16_mask(units, _mm512_set1_epi16(0x800)) == 0xFFFFFFFF) {
      progress.written += WriteSlots(TwoByteSlots(units, ascii), kFirstOfTwo, to);
      progress.read += 32;
      continue;
    }
    const __mmask32 surrogates = _mm512_cmpeq_epi16_mask(
        _mm512_and_si512(units, _mm512_set1_epi16(static_cast<short>(0xF800))),
        _mm512_set1_epi16(static_cast<short>(0xD800)));
    if (surrogates != 0) break;
    std::size_t written = WriteSlots(
        FourByteSlots(_mm512_cvtepu16_epi32(_mm512_castsi512_si256(units))), kFirstOfFour, to);
    written += WriteSlots(FourByteSlots(_mm512_cvtepu16_epi32(_mm512_extracti64x4_epi64(units, 1))),
                          kFirstOfFour, to + written);
    progress.read += 32;
    progress.written += written;
  }
  return progress;
}

SCRAMBLE64_AVX512 KernelProgress Utf8ToUtf16(const std::uint8_t* in, std::size_t count,
                                             char16_t* out) {
  // A step takes the characters that start in its 64 bytes, whose last may end two bytes later.
  // Steps go 64 bytes on whatever they hold, so that where the next one starts does not wait on
  // where the last character ended: the continuation bytes it may start with are no leads, and
  // give nothing.
  constexpr std::size_t kStepReads = 64 + 2;
  KernelProgress progress{0, 0};
  while (count - progress.read >= kStepReads) {
    const std::uint8_t* const from = in + progress.read;
    char16_t* const to = out + progress.written;
    const __m512i bytes = _mm512_loadu_si512(from);
    if (_mm512_movepi8_mask(bytes) == 0) {
      _mm512_storeu_si512(to, _mm512_cvtepu8_epi16(_mm512_castsi512_si256(bytes)));
      _mm512_storeu_si512(to + 32, _mm512_cvtepu8_epi16(_mm512_extracti64x4_epi64(bytes, 1)));
      progress.read += 64;
      progress.written += 64;
      continue;
    }
    // Continuation bytes are 80..BF: as signed bytes, below -64.
    __mmask64 leads = _mm512_cmpge_epi8_mask(bytes, _mm512_set1_epi8(-64));
    std::size_t taken = 64;
    const __mmask64 fourByteLeads =
        _mm512_cmpge_epu8_mask(bytes, _mm512_set1_epi8(static_cast<char>(0xF0)));
    if (fourByteLeads != 0) {
      taken = static_cast<std::size_t>(__builtin_ctzll(fourByteLeads));
      if (taken == 0) {
        WriteSurrogatePair(from, to);
        progress.read += 4;
        progress.written += 2;
        continue;
      }
      leads &= (__mmask64{1} << taken) - 1;
    }
    progress.read += taken;
    // Western text has no three-byte characters, CJK text little else: either way the branch
    // goes the same way step after step.
    const bool threeBytes =
        _mm512_cmpge_epu8_mask(bytes, _mm512_set1_epi8(static_cast<char>(0xE0))) != 0;
    progress.written +=
        threeBytes ? WriteUnitsOf<true>(from, leads, to) : WriteUnitsOf<false>(from, leads, to);
  }
  // The continuation bytes of the last character, read already; at most two, as four-byte
  // characters are taken one by one.
  while (progress.read < count && (in[progress.read] & 0xC0) == 0x80) ++progress.read;
  return progress;
}

}  // namespace platform::kernels::avx512
