#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

// Copy the run of ASCII at the start of the input, narrowing or widening it, and return its
// length; they may stop a little before the run's end, never after it.
std::size_t NarrowAsciiRun(const char16_t* in, std::size_t count, std::uint8_t* out);
std::size_t WidenAsciiRun(const std::uint8_t* in, std::size_t count, char16_t* out);

// The length of the ASCII run at the start of the input, under the same terms.
std::size_t AsciiRunLength(const std::uint8_t* in, std::size_t count);

}  // namespace platform
