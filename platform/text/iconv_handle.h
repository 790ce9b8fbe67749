// SPDX-FileCopyrightText: 2026 The scramble64 developers
// SPDX-License-Identifier: MIT
#pragma once

#include <iconv.h>

#include <bit>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

// UTF-16 in the machine's own byte order, as std::u16string holds it, without a byte order mark.
inline constexpr const char* kIconvUtf16 =
    std::endian::native == std::endian::little ? "UTF-16LE" : "UTF-16BE";
// glibc's own form of characters, UCS-4 in the machine's byte order. A conversion between it and
// a code page is a single step: from UTF-16, glibc goes through it with a buffer of its own in
// between, and some decoders that write two characters at once (EUC-JISX0213's combining pairs)
// then fill any output with the same characters for ever when that buffer runs out between them.
inline constexpr const char* kIconvCharacters = "WCHAR_T";
inline constexpr auto kIconvFailed = static_cast<std::size_t>(-1);
// What a character a code page lacks becomes, in every code page the program converts with.
inline constexpr std::uint8_t kQuestionMark = '?';

// An iconv conversion descriptor, closed with its owner.
class IconvHandle {
 public:
  IconvHandle(const std::string& to, const std::string& from)
      : handle_(iconv_open(to.c_str(), from.c_str())) {}
  IconvHandle(const IconvHandle&) = delete;
  IconvHandle& operator=(const IconvHandle&) = delete;
  ~IconvHandle() {
    if (IsOpen()) iconv_close(handle_);
  }

  bool IsOpen() const { return handle_ != reinterpret_cast<iconv_t>(-1); }
  operator iconv_t() const { return handle_; }

 private:
  iconv_t handle_;
};

// One iconv handle asked about one short input at a time, from its initial state each time.
class IconvProbe {
 public:
  // kNoRoom: the output was too small for what the input gives, which says nothing of the input.
  enum class Outcome { kConverted, kInvalid, kIncomplete, kNoRoom };
  struct Answer {
    Outcome outcome;
    std::size_t consumed;
    std::size_t produced;  // bytes written
    // Written only by the return to the initial state: the input left the converter shifted,
    // or it held a character back to combine it with what might follow.
    bool heldBack;
    // Nothing but what the return to the initial state wrote.
    bool onlyHeldBack;
  };

  IconvProbe(const std::string& to, const std::string& from) : handle_(to, from) {}
  bool IsOpen() const { return handle_.IsOpen(); }

  Answer Ask(const void* input, std::size_t size, void* output, std::size_t capacity) {
    iconv(handle_, nullptr, nullptr, nullptr, nullptr);
    char* in = static_cast<char*>(const_cast<void*>(input));
    char* out = static_cast<char*>(output);
    std::size_t inLeft = size;
    std::size_t outLeft = capacity;
    Outcome outcome = Outcome::kConverted;
    std::size_t beforeReset = 0;
    if (iconv(handle_, &in, &inLeft, &out, &outLeft) == kIconvFailed) {
      outcome = errno == EINVAL  ? Outcome::kIncomplete
                : errno == E2BIG ? Outcome::kNoRoom
                                 : Outcome::kInvalid;
    } else {
      beforeReset = outLeft;
      iconv(handle_, nullptr, nullptr, &out, &outLeft);
    }
    const bool heldBack = outcome == Outcome::kConverted && outLeft != beforeReset;
    return {outcome, size - inLeft, capacity - outLeft, heldBack,
            heldBack && beforeReset == capacity};
  }

 private:
  IconvHandle handle_;
};

}  // namespace platform
