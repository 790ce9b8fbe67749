// SPDX-FileCopyrightText: 2026 The scramble64 developers
// SPDX-License-Identifier: MIT
#include "iconv_conversion.h"

#include <cerrno>
#include <cstring>
#include <memory>

#include "exception.h"
#include "iconv_handle.h"
#include "utf16.h"

namespace platform {
namespace {

constexpr std::uint8_t kUtf8ReplacementCharacter[] = {0xEF, 0xBF, 0xBD};

// A converter between UTF-16 and a code page, which must exist.
class Iconv : public IconvHandle {
 public:
  Iconv(const std::string& to, const std::string& from) : IconvHandle(to, from) {
    if (!IsOpen()) {
      throw EEncodingError("Code page " + (to == kIconvUtf16 ? from : to) + " is not supported");
    }
  }
};

// An output buffer that iconv writes into directly and that grows when iconv says it is full.
template <typename Unit>
class OutputBuffer {
 public:
  explicit OutputBuffer(std::size_t expectedUnits) : units_(expectedUnits + 16) {}

  char* Cursor() { return reinterpret_cast<char*>(units_.data() + written_); }
  std::size_t BytesLeft() const { return (units_.size() - written_) * sizeof(Unit); }
  void MovedTo(const char* cursor) {
    written_ = static_cast<std::size_t>(cursor - reinterpret_cast<const char*>(units_.data())) /
               sizeof(Unit);
  }
  void Grow() { units_.resize(units_.size() * 2); }
  void Append(std::span<const Unit> units) {
    while (units_.size() - written_ < units.size()) Grow();
    std::memcpy(units_.data() + written_, units.data(), units.size_bytes());
    written_ += units.size();
  }

  // Writes what returns a stateful encoder to its initial state.
  void ResetShiftState(iconv_t converter) {
    while (true) {
      char* out = Cursor();
      std::size_t outLeft = BytesLeft();
      const std::size_t result = iconv(converter, nullptr, nullptr, &out, &outLeft);
      MovedTo(out);
      if (result != kIconvFailed || errno != E2BIG) return;
      Grow();
    }
  }

  template <typename Container>
  Container Take() {
    return Container(units_.begin(), units_.begin() + static_cast<std::ptrdiff_t>(written_));
  }

 private:
  std::vector<Unit> units_;
  std::size_t written_ = 0;
};

// glibc rejects a few byte pairs whole (CP949's A2 E8 is one): it reports them invalid with the
// input already past them. Asked about the two bytes alone, such a pair fails having taken both.
bool IsPairRejectedWhole(IconvProbe& probe, const std::uint8_t* pair) {
  char16_t units[4];
  const auto answer = probe.Ask(pair, 2, units, sizeof units);
  return answer.outcome == IconvProbe::Outcome::kInvalid && answer.consumed == 2;
}

}  // namespace

std::vector<std::uint8_t> IconvWideCharToMultiByte(const CodePage& page, std::u16string_view text) {
  if (text.empty()) return {};
  const Iconv converter(page.IconvName(), kIconvUtf16);
  OutputBuffer<std::uint8_t> output(text.size());
  const char16_t* position = text.data();
  const char16_t* const end = text.data() + text.size();
  while (true) {
    char* in = reinterpret_cast<char*>(const_cast<char16_t*>(position));
    std::size_t inLeft = static_cast<std::size_t>(end - position) * sizeof(char16_t);
    char* out = output.Cursor();
    std::size_t outLeft = output.BytesLeft();
    const std::size_t result = iconv(converter, &in, &inLeft, &out, &outLeft);
    const int error = errno;
    output.MovedTo(out);
    position = reinterpret_cast<const char16_t*>(in);
    if (result != kIconvFailed) break;
    if (error == E2BIG) {
      output.Grow();
      continue;
    }
    // EILSEQ or EINVAL: the character at `position` has no bytes in this code page, or is a lone
    // surrogate. A stateful encoder is shifted back first so the replacement reads as itself.
    const bool isPair =
        IsHighSurrogate(*position) && position + 1 < end && IsLowSurrogate(position[1]);
    const bool isLoneSurrogate = !isPair && IsSurrogate(*position);
    output.ResetShiftState(converter);
    if (isLoneSurrogate && page.IsUtf8()) {
      output.Append(kUtf8ReplacementCharacter);
    } else {
      output.Append(std::span(&kQuestionMark, 1));
    }
    position += isPair ? 2 : 1;
  }
  output.ResetShiftState(converter);
  return output.Take<std::vector<std::uint8_t>>();
}

std::u16string IconvMultiByteToWideChar(const CodePage& page, std::span<const std::uint8_t> bytes,
                                        std::size_t* consumed) {
  if (consumed != nullptr) *consumed = bytes.size();
  if (bytes.empty()) return {};
  const Iconv converter(kIconvUtf16, page.IconvName());
  // Opened only when an error needs it, and then kept for the rest of the conversion.
  std::unique_ptr<IconvProbe> pairProbe;
  const auto rejectedWhole = [&](const std::uint8_t* pair) {
    if (!pairProbe) pairProbe = std::make_unique<IconvProbe>(kIconvUtf16, page.IconvName());
    return IsPairRejectedWhole(*pairProbe, pair);
  };
  OutputBuffer<char16_t> output(bytes.size());
  const std::uint8_t* position = bytes.data();
  const std::uint8_t* const end = bytes.data() + bytes.size();
  while (position < end) {
    const std::uint8_t* const callStart = position;
    char* in = reinterpret_cast<char*>(const_cast<std::uint8_t*>(position));
    auto inLeft = static_cast<std::size_t>(end - position);
    char* out = output.Cursor();
    std::size_t outLeft = output.BytesLeft();
    const std::size_t result = iconv(converter, &in, &inLeft, &out, &outLeft);
    const int error = errno;
    output.MovedTo(out);
    position = reinterpret_cast<const std::uint8_t*>(in);
    if (result != kIconvFailed) break;
    if (error == E2BIG) {
      output.Grow();
      continue;
    }
    const std::uint8_t* const stoppedAt = position;
    if (error == EINVAL && consumed != nullptr) {
      *consumed = static_cast<std::size_t>(stoppedAt - bytes.data());
      break;
    }
    output.Append(std::span(&kReplacementCharacter, 1));
    if (error == EINVAL) {
      position = end;
    } else if (stoppedAt - callStart < 2 || !rejectedWhole(stoppedAt - 2)) {
      position = stoppedAt + 1;
    }
  }
  // Some decoders (1255, 1258) hold back a character to combine it with what follows.
  output.ResetShiftState(converter);
  return output.Take<std::u16string>();
}

}  // namespace platform
