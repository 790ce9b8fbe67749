// SPDX-FileCopyrightText: 2026 The scramble64 developers
// SPDX-License-Identifier: MIT
#include <arm_neon.h>

#include <array>

#include "neon_kernels.h"
#include "platform/text/kernels/utf8_packings.h"

namespace platform::kernels::neon {
namespace {

// Writes the UTF-8 bytes of eight units below U+0800, as in text that is mostly ASCII with an
// accented letter now and then, and returns how many.
std::size_t PackEightBelow800(uint16x8_t units, std::uint8_t* out) {
  const uint16x8_t isTwoByte = vcgtq_u16(units, vdupq_n_u16(0x7F));
  // Two bytes: C0 | u >> 6, then 80 | (u & 3F); in memory order, so the lead is the low byte.
  const uint16x8_t two =
      vorrq_u16(vorrq_u16(vshrq_n_u16(units, 6), vdupq_n_u16(0xC0)),
                vshlq_n_u16(vorrq_u16(vandq_u16(units, vdupq_n_u16(0x3F)), vdupq_n_u16(0x80)), 8));
  const uint16x8_t pairs = vbslq_u16(isTwoByte, two, units);
  constexpr std::array<std::uint16_t, 8> kBits = {1, 2, 4, 8, 16, 32, 64, 128};
  const unsigned twoByte = vaddvq_u16(vandq_u16(isTwoByte, vld1q_u16(kBits.data())));
  const Packing& narrowing = kNarrowings[twoByte];
  vst1q_u8(out, vqtbl1q_u8(vreinterpretq_u8_u16(pairs), vld1q_u8(narrowing.shuffle.data())));
  return narrowing.length;
}

// Writes the UTF-8 bytes of four units that are not surrogates, widened to 32 bits, and returns
// how many. Each unit is given its bytes of every length; the lengths pick the right ones and the
// packing of the four.
std::size_t PackFour(uint32x4_t u, std::uint8_t* out) {
  const uint32x4_t low6 = vdupq_n_u32(0x3F);
  const uint32x4_t continuation = vdupq_n_u32(0x80);
  // Three bytes: E0 | u >> 12, 80 | (u >> 6 & 3F), 80 | (u & 3F).
  const uint32x4_t three = vorrq_u32(
      vorrq_u32(vorrq_u32(vshrq_n_u32(u, 12), vdupq_n_u32(0xE0)),
                vshlq_n_u32(vorrq_u32(vandq_u32(vshrq_n_u32(u, 6), low6), continuation), 8)),
      vshlq_n_u32(vorrq_u32(vandq_u32(u, low6), continuation), 16));
  // Two bytes: C0 | u >> 6, 80 | (u & 3F).
  const uint32x4_t two = vorrq_u32(vorrq_u32(vshrq_n_u32(u, 6), vdupq_n_u32(0xC0)),
                                   vshlq_n_u32(vorrq_u32(vandq_u32(u, low6), continuation), 8));
  const uint32x4_t atLeastTwo = vcgtq_u32(u, vdupq_n_u32(0x7F));
  const uint32x4_t atLeastThree = vcgtq_u32(u, vdupq_n_u32(0x7FF));
  const uint32x4_t bytes = vbslq_u32(atLeastThree, three, vbslq_u32(atLeastTwo, two, u));
  // The bytes less one of each unit, in two bits each.
  constexpr std::array<std::uint32_t, 4> kPlaces = {1, 4, 16, 64};
  const uint32x4_t places = vld1q_u32(kPlaces.data());
  const unsigned index =
      vaddvq_u32(vaddq_u32(vandq_u32(atLeastTwo, places), vandq_u32(atLeastThree, places)));
  const Packing& packing = kPackings[index];
  vst1q_u8(out, vqtbl1q_u8(vreinterpretq_u8_u32(bytes), vld1q_u8(packing.shuffle.data())));
  return packing.length;
}

}  // namespace

KernelProgress Utf16ToUtf8(const char16_t* in, std::size_t count, std::uint8_t* out,
                           std::size_t room) {
  // 16 units make at most 48 bytes, and the last store may reach 16 bytes past those written.
  constexpr std::size_t kMostWritten = 48 + 16;
  const auto* const units = reinterpret_cast<const std::uint16_t*>(in);
  KernelProgress progress{0, 0};
  while (count - progress.read >= 16 && room - progress.written >= kMostWritten) {
    const uint16x8_t first = vld1q_u16(units + progress.read);
    const uint16x8_t second = vld1q_u16(units + progress.read + 8);
    std::uint8_t* const to = out + progress.written;
    const std::uint16_t highest = vmaxvq_u16(vmaxq_u16(first, second));
    if (highest < 0x80) {
      vst1q_u8(to, vcombine_u8(vmovn_u16(first), vmovn_u16(second)));
      progress.read += 16;
      progress.written += 16;
      continue;
    }
    std::size_t written = 0;
    if (highest < 0x800) {
      written = PackEightBelow800(first, to);
      written += PackEightBelow800(second, to + written);
    } else {
      const uint16x8_t surrogateBits = vdupq_n_u16(0xF800);
      const uint16x8_t surrogates =
          vorrq_u16(vceqq_u16(vandq_u16(first, surrogateBits), vdupq_n_u16(0xD800)),
                    vceqq_u16(vandq_u16(second, surrogateBits), vdupq_n_u16(0xD800)));
      if (vmaxvq_u16(surrogates) != 0) break;
      written = PackFour(vmovl_u16(vget_low_u16(first)), to);
      written += PackFour(vmovl_high_u16(first), to + written);
      written += PackFour(vmovl_u16(vget_low_u16(second)), to + written);
      written += PackFour(vmovl_high_u16(second), to + written);
    }
    progress.read += 16;
    progress.written += written;
  }
  return progress;
}

KernelProgress Utf8ToUtf16(const std::uint8_t* in, std::size_t count, char16_t* out) {
  auto* const units = reinterpret_cast<std::uint16_t*>(out);
  KernelProgress progress{0, 0};
  for (; count - progress.read >= 16; progress.read += 16) {
    const uint8x16_t bytes = vld1q_u8(in + progress.read);
    if (vmaxvq_u8(bytes) >= 0x80) break;
    vst1q_u16(units + progress.read, vmovl_u8(vget_low_u8(bytes)));
    vst1q_u16(units + progress.read + 8, vmovl_high_u8(bytes));
  }
  progress.written = progress.read;
  return progress;
}

}  // namespace platform::kernels::neon
