#pragma once

#include <cstddef>
#include <cstdint>

#include "avx2_kernel.h"

// UTF-8 transcoding kernels for processors with AVX2; call them only where UseAvx2() says so.
namespace platform::avx2 {

// UTF-16 to UTF-8, 16 units at a time, up to the first block of 16 with a surrogate in it or
// until fewer than 16 units are left. `out` has room for `room` bytes; the kernel stops before
// it could need more than that, and may write over the room past what it reports.
Progress Utf16ToUtf8(const char16_t* in, std::size_t count, std::uint8_t* out, std::size_t room);

// Valid UTF-8 (as ValidUtf8Blocks finds it) to UTF-16, until fewer than 32 bytes are left. `out`
// has room for `count` units, one for every byte, and nothing past what it reports is written.
Progress Utf8ToUtf16(const std::uint8_t* in, std::size_t count, char16_t* out);

// The UTF-8 length of `count` units, counting every surrogate as three bytes, and how many
// surrogates there are; `count` is a multiple of 16.
struct Utf8Count {
  std::size_t length;
  std::size_t surrogates;
};
Utf8Count CountUtf8(const char16_t* in, std::size_t count);

}  // namespace platform::avx2
