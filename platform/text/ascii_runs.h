// SPDX-FileCopyrightText: 2026 The scramble64 developers
// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace platform {

// Copy the run of ASCII at the start of the input, narrowing or widening it, and return its
// length; they may stop a little before the run's end, never after it.
std::size_t NarrowAsciiRun(const char16_t* in, std::size_t count, std::uint8_t* out);
std::size_t WidenAsciiRun(const std::uint8_t* in, std::size_t count, char16_t* out);

// The same for the run at `in`, up to `stop`, moving `in` and `out` past what was copied.
inline void TakeAsciiRun(const char16_t*& in, const char16_t* stop, std::uint8_t*& out) {
  const std::size_t ascii = NarrowAsciiRun(in, static_cast<std::size_t>(stop - in), out);
  in += ascii;
  out += ascii;
}
inline void TakeAsciiRun(const std::uint8_t*& in, const std::uint8_t* stop, char16_t*& out) {
  const std::size_t ascii = WidenAsciiRun(in, static_cast<std::size_t>(stop - in), out);
  in += ascii;
  out += ascii;
}

// Whether the 16 bytes at `in` are all ASCII.
inline bool IsAsciiBlock(const std::uint8_t* in) {
  std::uint64_t low = 0;
  std::uint64_t high = 0;
  std::memcpy(&low, in, sizeof low);
  std::memcpy(&high, in + sizeof low, sizeof high);
  return ((low | high) & 0x8080808080808080u) == 0;
}

}  // namespace platform
