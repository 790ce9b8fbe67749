// SPDX-FileCopyrightText: 2026 The scramble64 developers
// SPDX-License-Identifier: MIT
#include "avx2_kernels.h"

#include <immintrin.h>

#include <array>

#include "platform/text/kernels/utf8_packings.h"
#include "platform/text/utf16.h"

namespace platform::kernels::avx2 {
namespace {

// Four bits spread to the even bits of a byte, to build the two-bit lengths from movemasks.
constexpr std::array<std::uint8_t, 16> kSpread = [] {
  std::array<std::uint8_t, 16> spread{};
  for (unsigned bits = 0; bits < 16; ++bits) {
    for (unsigned bit = 0; bit < 4; ++bit) {
      if (((bits >> bit) & 1) != 0)
        spread[bits] = static_cast<std::uint8_t>(spread[bits] | 1 << (2 * bit));
    }
  }
  return spread;
}();

// Writes the UTF-8 bytes of eight units below U+0800, as in text that is mostly ASCII with an
// accented letter now and then, and returns how many.
SCRAMBLE64_AVX2 inline std::size_t PackEightBelow800(__m128i units, std::uint8_t* out) {
  const __m128i isTwoByte = _mm_cmpgt_epi16(units, _mm_set1_epi16(0x7F));
  // Two bytes: C0 | u >> 6, then 80 | (u & 3F); in memory order, so the lead is the low byte.
  const __m128i two = _mm_or_si128(
      _mm_or_si128(_mm_srli_epi16(units, 6), _mm_set1_epi16(0xC0)),
      _mm_slli_epi16(_mm_or_si128(_mm_and_si128(units, _mm_set1_epi16(0x3F)), _mm_set1_epi16(0x80)),
                     8));
  const __m128i pairs = _mm_blendv_epi8(units, two, isTwoByte);
  const auto twoByte =
      static_cast<unsigned>(_mm_movemask_epi8(_mm_packs_epi16(isTwoByte, isTwoByte))) & 0xFF;
  const Packing& narrowing = kNarrowings[twoByte];
  _mm_storeu_si128(
      reinterpret_cast<__m128i*>(out),
      _mm_shuffle_epi8(
          pairs, _mm_loadu_si128(reinterpret_cast<const __m128i*>(narrowing.shuffle.data()))));
  return narrowing.length;
}

// Writes the UTF-8 bytes of eight units that are not surrogates and returns how many. Each unit
// is widened to 32 bits and given its bytes of every length; the lengths pick the right ones
// and the packing of each four.
SCRAMBLE64_AVX2 inline std::size_t PackEight(__m128i units, std::uint8_t* out) {
  const __m256i u = _mm256_cvtepu16_epi32(units);
  const __m256i low6 = _mm256_set1_epi32(0x3F);
  const __m256i continuation = _mm256_set1_epi32(0x80);
  // Three bytes: E0 | u >> 12, 80 | (u >> 6 & 3F), 80 | (u & 3F).
  const __m256i three = _mm256_or_si256(
      _mm256_or_si256(
          _mm256_or_si256(_mm256_srli_epi32(u, 12), _mm256_set1_epi32(0xE0)),
          _mm256_slli_epi32(
              _mm256_or_si256(_mm256_and_si256(_mm256_srli_epi32(u, 6), low6), continuation), 8)),
      _mm256_slli_epi32(_mm256_or_si256(_mm256_and_si256(u, low6), continuation), 16));
  // Two bytes: C0 | u >> 6, 80 | (u & 3F).
  const __m256i two = _mm256_or_si256(
      _mm256_or_si256(_mm256_srli_epi32(u, 6), _mm256_set1_epi32(0xC0)),
      _mm256_slli_epi32(_mm256_or_si256(_mm256_and_si256(u, low6), continuation), 8));
  const __m256i atLeastTwo = _mm256_cmpgt_epi32(u, _mm256_set1_epi32(0x7F));
  const __m256i atLeastThree = _mm256_cmpgt_epi32(u, _mm256_set1_epi32(0x7FF));
  const __m256i bytes =
      _mm256_blendv_epi8(_mm256_blendv_epi8(u, two, atLeastTwo), three, atLeastThree);
  const auto twoMask = static_cast<unsigned>(_mm256_movemask_ps(_mm256_castsi256_ps(atLeastTwo)));
  const auto threeMask =
      static_cast<unsigned>(_mm256_movemask_ps(_mm256_castsi256_ps(atLeastThree)));
  const Packing& first = kPackings[kSpread[twoMask & 0xF] + kSpread[threeMask & 0xF]];
  const Packing& second = kPackings[kSpread[twoMask >> 4] + kSpread[threeMask >> 4]];
  const __m128i firstBytes =
      _mm_shuffle_epi8(_mm256_castsi256_si128(bytes),
                       _mm_loadu_si128(reinterpret_cast<const __m128i*>(first.shuffle.data())));
  const __m128i secondBytes =
      _mm_shuffle_epi8(_mm256_extracti128_si256(bytes, 1),
                       _mm_loadu_si128(reinterpret_cast<const __m128i*>(second.shuffle.data())));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out), firstBytes);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out + first.length), secondBytes);
  return std::size_t{first.length} + second.length;
}

// For twelve bytes of UTF-8 that start with a character and hold none longer than three bytes,
// indexed by where characters end (a bit for each byte that is the last of its character): the
// shuffle that puts each of the first four characters in 32 bits, last byte lowest, and how many
// bytes those four take. The counts are a table of their own: the next step's address waits on
// them, and 4 KiB stay in the fastest cache.
using Shuffle = std::array<std::uint8_t, 16>;

struct Gatherings {
  std::array<Shuffle, 4096> shuffles;
  std::array<std::uint8_t, 4096> consumed;
};

constexpr Gatherings MakeGatherings() {
  Gatherings gatherings{};
  for (unsigned ends = 0; ends < 4096; ++ends) {
    Shuffle& shuffle = gatherings.shuffles[ends];
    shuffle.fill(0x80);
    unsigned start = 0;
    unsigned character = 0;
    for (unsigned byte = 0; byte < 12 && character < 4; ++byte) {
      if (((ends >> byte) & 1) == 0) continue;
      // A character longer than three bytes never gets here; such masks are never looked up.
      for (unsigned i = 0; i < byte - start + 1 && i < 4; ++i) {
        shuffle[4 * character + i] = static_cast<std::uint8_t>(byte - i);
      }
      start = byte + 1;
      ++character;
    }
    gatherings.consumed[ends] = static_cast<std::uint8_t>(start);
  }
  return gatherings;
}

alignas(64) constexpr Gatherings kGatherings = MakeGatherings();

// Code points from characters gathered into 32 bits, last byte lowest. ASCII and continuation
// bytes both keep their low seven bits (bit six of a continuation is clear); a two-byte lead or a
// continuation in the middle, six; a three-byte lead, four.
SCRAMBLE64_AVX2 inline __m256i CodePointsOf(__m256i gathered) {
  return _mm256_or_si256(
      _mm256_or_si256(_mm256_and_si256(gathered, _mm256_set1_epi32(0x7F)),
                      _mm256_and_si256(_mm256_srli_epi32(gathered, 2), _mm256_set1_epi32(0xFC0))),
      _mm256_and_si256(_mm256_srli_epi32(gathered, 4), _mm256_set1_epi32(0xF000)));
}

// What one step of the UTF-8 reading took and gave.
struct Step {
  std::size_t read;
  std::size_t written;
};

// One valid sequence of any length, the slow way, for the rare four-byte ones.
inline Step DecodeOne(const std::uint8_t* in, char16_t* out) {
  const std::uint8_t lead = in[0];
  if (lead < 0x80) {
    out[0] = lead;
    return {1, 1};
  }
  if (lead < 0xE0) {
    out[0] = static_cast<char16_t>((lead & 0x1Fu) << 6 | (in[1] & 0x3Fu));
    return {2, 1};
  }
  if (lead < 0xF0) {
    out[0] = static_cast<char16_t>((lead & 0x0Fu) << 12 | (in[1] & 0x3Fu) << 6 | (in[2] & 0x3Fu));
    return {3, 1};
  }
  const SurrogatePair pair =
      PairOf((lead & 0x07u) << 18 | (in[1] & 0x3Fu) << 12 | (in[2] & 0x3Fu) << 6 | (in[3] & 0x3Fu));
  out[0] = pair.high;
  out[1] = pair.low;
  return {4, 2};
}

// Eight three-byte characters in a row, the bulk of CJK text: characters start at every third
// byte up to byte 24.
constexpr unsigned kEightThreeByteStarts = 0x1249249;
// Four three-byte characters of each 128-bit lane gathered into 32 bits each, last byte lowest.
alignas(32) constexpr std::array<std::int8_t, 32> kThreeByteGathering = {
    2, 1, 0, -1, 5, 4, 3, -1, 8, 7, 6, -1, 11, 10, 9, -1,
    2, 1, 0, -1, 5, 4, 3, -1, 8, 7, 6, -1, 11, 10, 9, -1};

SCRAMBLE64_AVX2 inline Step WidenThirtyTwoAscii(__m256i bytes, char16_t* to) {
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(to),
                      _mm256_cvtepu8_epi16(_mm256_castsi256_si128(bytes)));
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(to + 16),
                      _mm256_cvtepu8_epi16(_mm256_extracti128_si256(bytes, 1)));
  return {32, 32};
}

SCRAMBLE64_AVX2 inline Step DecodeEightThreeByte(__m256i bytes, const std::uint8_t* from,
                                                 char16_t* to) {
  // Bytes 0..11 and 12..23, one half each, and the same gathering for both.
  const __m256i halves = _mm256_inserti128_si256(
      bytes, _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + 12)), 1);
  const __m256i gathered = _mm256_shuffle_epi8(
      halves, _mm256_load_si256(reinterpret_cast<const __m256i*>(kThreeByteGathering.data())));
  const __m256i codePoints = CodePointsOf(gathered);
  const __m256i units = _mm256_permute4x64_epi64(_mm256_packus_epi32(codePoints, codePoints), 0x08);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(to), _mm256_castsi256_si128(units));
  return {24, 8};
}

// A run of ASCII before the first other byte, such as a word amid CJK text.
SCRAMBLE64_AVX2 inline Step WidenAsciiRun(__m128i first, unsigned ascii, char16_t* to) {
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(to), _mm256_cvtepu8_epi16(first));
  const std::size_t taken = ascii < 16 ? ascii : 16;
  return {taken, taken};
}

// A lone two-byte character before ASCII, as an accented letter in Western text: one step of its
// own, after which the ASCII goes the fast way.
inline Step DecodeLoneTwoByte(const std::uint8_t* from, char16_t* to) {
  to[0] = static_cast<char16_t>((from[0] & 0x1Fu) << 6 | (from[1] & 0x3Fu));
  return {2, 1};
}

SCRAMBLE64_AVX2 inline Step DecodeFourThreeByte(__m128i first, char16_t* to) {
  const __m128i gathered = _mm_shuffle_epi8(
      first, _mm_load_si128(reinterpret_cast<const __m128i*>(kThreeByteGathering.data())));
  const __m128i codePoints = _mm256_castsi256_si128(CodePointsOf(_mm256_castsi128_si256(gathered)));
  _mm_storel_epi64(reinterpret_cast<__m128i*>(to), _mm_packus_epi32(codePoints, codePoints));
  return {12, 4};
}

SCRAMBLE64_AVX2 inline bool HasFourByteLead(__m128i first) {
  const auto fourByteLeads = static_cast<unsigned>(_mm_movemask_epi8(
      _mm_cmpeq_epi8(_mm_max_epu8(first, _mm_set1_epi8(static_cast<char>(0xF0))), first)));
  return (fourByteLeads & 0xFFF) != 0;
}

// Any other mix of characters up to three bytes long: the first four.
SCRAMBLE64_AVX2 inline Step GatherFour(__m128i first, unsigned starts, char16_t* to) {
  const unsigned ends = (starts >> 1) & 0xFFF;
  const __m128i gathered = _mm_shuffle_epi8(
      first, _mm_load_si128(reinterpret_cast<const __m128i*>(kGatherings.shuffles[ends].data())));
  const __m128i codePoints = _mm256_castsi256_si128(CodePointsOf(_mm256_castsi128_si256(gathered)));
  _mm_storel_epi64(reinterpret_cast<__m128i*>(to), _mm_packus_epi32(codePoints, codePoints));
  return {kGatherings.consumed[ends], 4};
}

// One step over the 32 bytes at `from`, in the widest of the ways above the bytes allow.
SCRAMBLE64_AVX2 inline Step DecodeStep(const std::uint8_t* from, char16_t* to) {
  const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from));
  if (_mm256_movemask_epi8(bytes) == 0) return WidenThirtyTwoAscii(bytes, to);
  // Continuation bytes are 80..BF, below C0 and above 7F: as signed bytes, below -64.
  const auto starts =
      static_cast<unsigned>(_mm256_movemask_epi8(_mm256_cmpgt_epi8(bytes, _mm256_set1_epi8(-65))));
  if ((starts & 0x1FFFFFF) == kEightThreeByteStarts) return DecodeEightThreeByte(bytes, from, to);
  const __m128i first = _mm256_castsi256_si128(bytes);
  const auto nonAscii = static_cast<unsigned>(_mm256_movemask_epi8(bytes));
  if (const auto ascii = static_cast<unsigned>(__builtin_ctz(nonAscii)); ascii >= 4) {
    return WidenAsciiRun(first, ascii, to);
  }
  if ((nonAscii & 0x3C) == 0 && from[0] >= 0xC2 && from[0] < 0xE0) {
    return DecodeLoneTwoByte(from, to);
  }
  if ((starts & 0x1FFF) == (kEightThreeByteStarts & 0x1FFF)) return DecodeFourThreeByte(first, to);
  // Four-byte sequences, rare in any text, are left to the slow way.
  if (HasFourByteLead(first)) return DecodeOne(from, to);
  return GatherFour(first, starts, to);
}

SCRAMBLE64_AVX2 inline std::size_t SumOfCounters(__m256i counters) {
  const __m256i pairs = _mm256_madd_epi16(counters, _mm256_set1_epi16(1));
  const __m128i four =
      _mm_add_epi32(_mm256_castsi256_si128(pairs), _mm256_extracti128_si256(pairs, 1));
  const __m128i two = _mm_add_epi32(four, _mm_shuffle_epi32(four, 0x4E));
  const __m128i one = _mm_add_epi32(two, _mm_shuffle_epi32(two, 0xB1));
  return static_cast<std::uint32_t>(_mm_cvtsi128_si32(one));
}

}  // namespace

SCRAMBLE64_AVX2 KernelProgress Utf16ToUtf8(const char16_t* in, std::size_t count, std::uint8_t* out,
                                           std::size_t room) {
  // 16 units make at most 48 bytes, and the last store may reach 16 bytes past those written.
  constexpr std::size_t kMostWritten = 48 + 16;
  KernelProgress progress{0, 0};
  while (count - progress.read >= 16 && room - progress.written >= kMostWritten) {
    const __m256i units = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + progress.read));
    std::uint8_t* const to = out + progress.written;
    if (_mm256_testz_si256(units, _mm256_set1_epi16(static_cast<short>(0xFF80))) != 0) {
      const __m256i packed = _mm256_packus_epi16(units, units);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(to),
                       _mm256_castsi256_si128(_mm256_permute4x64_epi64(packed, 0x08)));
      progress.read += 16;
      progress.written += 16;
      continue;
    }
    const __m256i surrogateBits =
        _mm256_and_si256(units, _mm256_set1_epi16(static_cast<short>(0xF800)));
    const __m256i surrogates =
        _mm256_cmpeq_epi16(surrogateBits, _mm256_set1_epi16(static_cast<short>(0xD800)));
    if (_mm256_testz_si256(surrogates, surrogates) == 0) break;
    std::size_t written = 0;
    if (_mm256_testz_si256(units, _mm256_set1_epi16(static_cast<short>(0xF800))) != 0) {
      written = PackEightBelow800(_mm256_castsi256_si128(units), to);
      written += PackEightBelow800(_mm256_extracti128_si256(units, 1), to + written);
    } else {
      written = PackEight(_mm256_castsi256_si128(units), to);
      written += PackEight(_mm256_extracti128_si256(units, 1), to + written);
    }
    progress.read += 16;
    progress.written += written;
  }
  return progress;
}

SCRAMBLE64_AVX2 KernelProgress Utf8ToUtf16(const std::uint8_t* in, std::size_t count,
                                           char16_t* out) {
  KernelProgress progress{0, 0};
  while (count - progress.read >= 32) {
    const Step step = DecodeStep(in + progress.read, out + progress.written);
    progress.read += step.read;
    progress.written += step.written;
  }
  return progress;
}

SCRAMBLE64_AVX2 Utf8Count CountUtf8(const char16_t* in, std::size_t count) {
  count = count / 16 * 16;
  Utf8Count total{count, count, 0};
  // Sixteen-bit counters grow by at most two a step: they are added up before they could overflow.
  constexpr std::size_t kStepsBetweenSums = 0x7FFF / 2;
  for (std::size_t done = 0; done < count;) {
    __m256i extra = _mm256_setzero_si256();
    __m256i surrogates = _mm256_setzero_si256();
    for (std::size_t step = 0; step < kStepsBetweenSums && done < count; ++step, done += 16) {
      const __m256i units = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + done));
      // Compared as signed, units from U+8000 up look negative: offset them back into order.
      const __m256i ordered =
          _mm256_xor_si256(units, _mm256_set1_epi16(static_cast<short>(0x8000)));
      const __m256i atLeastTwo =
          _mm256_cmpgt_epi16(ordered, _mm256_set1_epi16(static_cast<short>(0x807F)));
      const __m256i atLeastThree =
          _mm256_cmpgt_epi16(ordered, _mm256_set1_epi16(static_cast<short>(0x87FF)));
      extra = _mm256_sub_epi16(_mm256_sub_epi16(extra, atLeastTwo), atLeastThree);
      surrogates = _mm256_sub_epi16(
          surrogates,
          _mm256_cmpeq_epi16(_mm256_and_si256(units, _mm256_set1_epi16(static_cast<short>(0xF800))),
                             _mm256_set1_epi16(static_cast<short>(0xD800))));
    }
    total.length += SumOfCounters(extra);
    total.surrogates += SumOfCounters(surrogates);
  }
  return total;
}

}  // namespace platform::kernels::avx2
