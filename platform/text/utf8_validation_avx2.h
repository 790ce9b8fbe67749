#pragma once

#include <cstddef>
#include <cstdint>

#include "avx2_kernel.h"

namespace platform::avx2 {

// How far from the start `in` is valid UTF-8 for certain, 32 bytes at a time: a position at
// the start of a character up to which every character is complete and valid. The caller reads
// on from there; the first fault lies at or after it. Call only where UseAvx2() says so.
std::size_t ValidUtf8Blocks(const std::uint8_t* in, std::size_t size);

}  // namespace platform::avx2
