#pragma once

#include <cstddef>
#include <cstdint>

#include "avx2_kernel.h"

namespace platform::avx2 {

// Kernels for the code pages served from tables; call them only where UseAvx2() says so.

// Bytes of a double-byte code page to UTF-16, eight pairs a step, for as long as each two bytes
// are a pair that `pairUnits` (indexed by lead << 8 | trail, 0x10001 entries so that a vector
// load may reach one past the last) maps to a unit below 0xFFFE; `in` starts a character. Stops
// at anything else, or where fewer than 16 bytes are left, and returns how many pairs it read.
// `out` has room for a unit for every byte of `in`.
std::size_t DecodePairs(const std::uint8_t* in, std::size_t count, const char16_t* pairUnits,
                        char16_t* out);

// UTF-16 to a single-byte code page through `unitBytes` (by unit: its byte, or 0xFFFF where it
// has none, which becomes "?"; 0x10001 entries, as above), eight units a step while none is a
// surrogate. Units past `highestMapped`, the last with a byte of its own, take no lookup, and
// neither do ASCII units beside them where `asciiIsItself` (each is its own byte). Stops at
// a surrogate, at eight ASCII units after the first step, or where fewer than eight units are
// left. `out` has room for a byte a unit.
Progress EncodeSingleBytes(const char16_t* in, std::size_t count, const std::uint16_t* unitBytes,
                           bool asciiIsItself, char16_t highestMapped, std::uint8_t* out);

}  // namespace platform::avx2
