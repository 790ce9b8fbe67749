#include "base64.h"

#include <array>

namespace platform {
namespace {

constexpr std::u16string_view kAlphabet =
    u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr char16_t kPadding = u'=';
constexpr std::size_t kGroupsPerLine = TBase64Encoding::kCharsPerLine / 4;
constexpr std::int8_t kNotInAlphabet = -1;

constexpr std::array<std::int8_t, 128> kSextetOf = [] {
  std::array<std::int8_t, 128> table{};
  table.fill(kNotInAlphabet);
  for (std::size_t i = 0; i < kAlphabet.size(); ++i) {
    table[kAlphabet[i]] = static_cast<std::int8_t>(i);
  }
  return table;
}();

}  // namespace

std::u16string TBase64Encoding::EncodeBytesToString(std::span<const std::uint8_t> bytes) const {
  const std::size_t groups = bytes.size() / 3;
  const std::size_t remainder = bytes.size() % 3;
  std::u16string text(groups * 4 + (remainder != 0 ? 4 : 0) + groups / kGroupsPerLine * 2, u'\0');
  char16_t* out = text.data();
  const std::uint8_t* in = bytes.data();
  std::size_t groupsInLine = 0;
  for (std::size_t group = 0; group < groups; ++group, in += 3) {
    const std::uint32_t bits = std::uint32_t{in[0]} << 16 | std::uint32_t{in[1]} << 8 | in[2];
    *out++ = kAlphabet[bits >> 18];
    *out++ = kAlphabet[(bits >> 12) & 0x3F];
    *out++ = kAlphabet[(bits >> 6) & 0x3F];
    *out++ = kAlphabet[bits & 0x3F];
    if (++groupsInLine == kGroupsPerLine) {
      *out++ = u'\r';
      *out++ = u'\n';
      groupsInLine = 0;
    }
  }
  if (remainder != 0) {
    const std::uint32_t bits =
        std::uint32_t{in[0]} << 16 | (remainder == 2 ? std::uint32_t{in[1]} << 8 : 0);
    *out++ = kAlphabet[bits >> 18];
    *out++ = kAlphabet[(bits >> 12) & 0x3F];
    *out++ = remainder == 2 ? kAlphabet[(bits >> 6) & 0x3F] : kPadding;
    *out++ = kPadding;
  }
  return text;
}

std::vector<std::uint8_t> TBase64Encoding::DecodeStringToBytes(std::u16string_view text) const {
  std::vector<std::uint8_t> bytes;
  bytes.reserve(text.size() / 4 * 3 + 2);
  std::uint32_t bits = 0;
  int pending = 0;
  for (const char16_t c : text) {
    if (c >= kSextetOf.size() || kSextetOf[c] == kNotInAlphabet) continue;
    bits = bits << 6 | static_cast<std::uint32_t>(kSextetOf[c]);
    if (++pending == 4) {
      bytes.push_back(static_cast<std::uint8_t>(bits >> 16));
      bytes.push_back(static_cast<std::uint8_t>(bits >> 8));
      bytes.push_back(static_cast<std::uint8_t>(bits));
      bits = 0;
      pending = 0;
    }
  }
  if (pending == 3) {
    bytes.push_back(static_cast<std::uint8_t>(bits >> 10));
    bytes.push_back(static_cast<std::uint8_t>(bits >> 2));
  } else if (pending == 2) {
    bytes.push_back(static_cast<std::uint8_t>(bits >> 4));
  }
  return bytes;
}

const TBase64Encoding& TNetEncoding::Base64() {
  static const TBase64Encoding shared;
  return shared;
}

}  // namespace platform
