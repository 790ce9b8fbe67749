#pragma once

#include <iconv.h>

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

// UTF-16 in the machine's own byte order, as std::u16string holds it, without a byte order mark.
inline constexpr const char* kIconvUtf16 =
    std::endian::native == std::endian::little ? "UTF-16LE" : "UTF-16BE";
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

}  // namespace platform
