#pragma once

#include <cstddef>
#include <cstdint>

namespace platform::avx2 {

// Bytes of a double-byte code page to UTF-16, eight pairs a step, for as long as each two bytes
// are a pair that `pairUnits` (indexed by lead << 8 | trail, 0x10001 entries so that a vector
// load may reach one past the last) maps to a unit below 0xFFFE; `in` starts a character. Stops
// at anything else, or where fewer than 16 bytes are left, and returns how many pairs it read.
// `out` has room for a unit for every byte of `in`. Call only where UseAvx2() says so.
std::size_t DecodePairs(const std::uint8_t* in, std::size_t count, const char16_t* pairUnits,
                        char16_t* out);

}  // namespace platform::avx2
