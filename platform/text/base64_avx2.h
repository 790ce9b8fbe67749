#pragma once

#include <cstddef>
#include <cstdint>

#include "avx2_kernel.h"

// Base64 kernels for processors with AVX2; call them only where UseAvx2() says so.
namespace platform::avx2 {

// Writes `lines` whole lines, each the 76 characters of 57 bytes of `in` and CR LF. Reads and
// writes nothing past them.
void EncodeLines(const std::uint8_t* in, std::size_t lines, std::uint8_t* out);
void EncodeLines(const std::uint8_t* in, std::size_t lines, char16_t* out);

// Reads whole groups of four alphabet characters, 32 characters at a time, and skips characters
// outside the alphabet that stand between groups. Stops where fewer than 32 characters are left or
// where such a character stands inside a group, which the caller reads on its own. `out` has
// room for count / 4 * 3 bytes: three for every four characters read are the result, and the
// rest of the room may be written over.
Progress DecodeGroups(const std::uint8_t* in, std::size_t count, std::uint8_t* out);
Progress DecodeGroups(const char16_t* in, std::size_t count, std::uint8_t* out);

}  // namespace platform::avx2
