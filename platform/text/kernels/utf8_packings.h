// SPDX-FileCopyrightText: 2026 The scramble64 developers
// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstdint>

// Byte shuffles that pack the UTF-8 bytes of a few UTF-16 units together, for the vector kernels
// of every processor whose byte shuffle gives 0 for an index with its top bit set.
namespace platform::kernels {

// Units widened to slots of `SlotBytes` bytes, each holding its UTF-8 bytes from the lowest, and
// an index that says how many bytes each has (`BytesOf`): the shuffle that packs the bytes
// together, and how many there are.
struct Packing {
  std::array<std::uint8_t, 16> shuffle;
  std::uint8_t length;
};

template <unsigned Units, unsigned SlotBytes, typename BytesOf>
constexpr std::array<Packing, 256> MakePackings(BytesOf bytesOf) {
  std::array<Packing, 256> packings{};
  for (unsigned index = 0; index < 256; ++index) {
    Packing& packing = packings[index];
    packing.shuffle.fill(0x80);
    unsigned length = 0;
    for (unsigned unit = 0; unit < Units; ++unit) {
      for (unsigned byte = 0; byte < bytesOf(index, unit) && length < 16; ++byte) {
        packing.shuffle[length++] = static_cast<std::uint8_t>(SlotBytes * unit + byte);
      }
    }
    packing.length = static_cast<std::uint8_t>(length);
  }
  return packings;
}

// Four units in 32 bits each, indexed by the number of bytes less one of each in two bits.
inline constexpr std::array<Packing, 256> kPackings = MakePackings<4, 4>(
    [](unsigned index, unsigned unit) { return ((index >> (2 * unit)) & 3) + 1; });

// Eight units below U+0800 in 16 bits each (lead or ASCII first), indexed by which of them take
// two bytes.
inline constexpr std::array<Packing, 256> kNarrowings =
    MakePackings<8, 2>([](unsigned index, unsigned unit) { return ((index >> unit) & 1) + 1; });

}  // namespace platform::kernels
