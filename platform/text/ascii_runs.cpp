// SPDX-FileCopyrightText: 2026 The scramble64 developers
// SPDX-License-Identifier: MIT
#include "ascii_runs.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace platform {

std::size_t NarrowAsciiRun(const char16_t* in, std::size_t count, std::uint8_t* out) {
  std::size_t done = 0;
#if defined(__SSE2__)
  const __m128i nonAscii = _mm_set1_epi16(static_cast<short>(0xFF80));
  const __m128i zero = _mm_setzero_si128();
  for (; done + 16 <= count; done += 16) {
    const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + done));
    const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + done + 8));
    const __m128i nonAsciiBits = _mm_and_si128(_mm_or_si128(low, high), nonAscii);
    if (_mm_movemask_epi8(_mm_cmpeq_epi16(nonAsciiBits, zero)) != 0xFFFF) break;
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + done), _mm_packus_epi16(low, high));
  }
#endif
  for (; done < count && in[done] < 0x80; ++done) out[done] = static_cast<std::uint8_t>(in[done]);
  return done;
}

std::size_t WidenAsciiRun(const std::uint8_t* in, std::size_t count, char16_t* out) {
  std::size_t done = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  for (; done + 16 <= count; done += 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + done));
    if (_mm_movemask_epi8(bytes) != 0) break;
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + done), _mm_unpacklo_epi8(bytes, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + done + 8), _mm_unpackhi_epi8(bytes, zero));
  }
#endif
  for (; done < count && in[done] < 0x80; ++done) out[done] = in[done];
  return done;
}

}  // namespace platform
