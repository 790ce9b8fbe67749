#include "base64.h"

#include <array>
#include <cstring>

namespace platform {
namespace {

constexpr std::u16string_view kAlphabet =
    u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr char16_t kPadding = u'=';
constexpr std::size_t kGroupsPerLine = TBase64Encoding::kCharsPerLine / 4;

// Six bits for each alphabet character below U+0100; kNotInAlphabet for everything else.
constexpr std::uint8_t kNotInAlphabet = 0x80;
constexpr std::array<std::uint8_t, 256> kSextetOf = [] {
  std::array<std::uint8_t, 256> table{};
  table.fill(kNotInAlphabet);
  for (std::size_t i = 0; i < kAlphabet.size(); ++i) {
    table[kAlphabet[i]] = static_cast<std::uint8_t>(i);
  }
  return table;
}();

// The two characters for every 12 bits, so a group of three bytes takes two lookups.
constexpr std::array<std::array<char16_t, 2>, 4096> kPairOf = [] {
  std::array<std::array<char16_t, 2>, 4096> table{};
  for (std::size_t i = 0; i < table.size(); ++i)
    table[i] = {kAlphabet[i >> 6], kAlphabet[i & 0x3F]};
  return table;
}();

inline char16_t* WriteGroup(const std::uint8_t* in, char16_t* out) {
  const std::uint32_t bits = std::uint32_t{in[0]} << 16 | std::uint32_t{in[1]} << 8 | in[2];
  std::memcpy(out, kPairOf[bits >> 12].data(), 2 * sizeof(char16_t));
  std::memcpy(out + 2, kPairOf[bits & 0xFFF].data(), 2 * sizeof(char16_t));
  return out + 4;
}

inline std::uint8_t SextetOf(char16_t c) { return c < 256 ? kSextetOf[c] : kNotInAlphabet; }

}  // namespace

std::u16string TBase64Encoding::EncodeBytesToString(std::span<const std::uint8_t> bytes) const {
  const std::size_t groups = bytes.size() / 3;
  const std::size_t remainder = bytes.size() % 3;
  std::u16string text(groups * 4 + (remainder != 0 ? 4 : 0) + groups / kGroupsPerLine * 2, u'\0');
  char16_t* out = text.data();
  const std::uint8_t* in = bytes.data();
  for (std::size_t line = 0; line < groups / kGroupsPerLine; ++line) {
    for (std::size_t group = 0; group < kGroupsPerLine; ++group, in += 3) out = WriteGroup(in, out);
    *out++ = u'\r';
    *out++ = u'\n';
  }
  for (std::size_t group = 0; group < groups % kGroupsPerLine; ++group, in += 3) {
    out = WriteGroup(in, out);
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
  TBase64StreamDecoder decoder;
  decoder.Decode(text, bytes);
  decoder.Finish(bytes);
  return bytes;
}

void TBase64StreamDecoder::Decode(std::u16string_view text, std::vector<std::uint8_t>& bytes) {
  const std::size_t start = bytes.size();
  bytes.resize(start + (text.size() + 3) / 4 * 3);
  std::uint8_t* out = bytes.data() + start;
  const char16_t* in = text.data();
  const char16_t* const end = in + text.size();
  while (in < end) {
    // Whole groups of four alphabet characters, the bulk of any well-formed text, in one step.
    if (pending_ == 0 && end - in >= 4) {
      const std::uint32_t a = SextetOf(in[0]);
      const std::uint32_t b = SextetOf(in[1]);
      const std::uint32_t c = SextetOf(in[2]);
      const std::uint32_t d = SextetOf(in[3]);
      if (((a | b | c | d) & kNotInAlphabet) == 0) {
        const std::uint32_t group = a << 18 | b << 12 | c << 6 | d;
        out[0] = static_cast<std::uint8_t>(group >> 16);
        out[1] = static_cast<std::uint8_t>(group >> 8);
        out[2] = static_cast<std::uint8_t>(group);
        out += 3;
        in += 4;
        continue;
      }
    }
    const std::uint8_t sextet = SextetOf(*in++);
    if (sextet == kNotInAlphabet) continue;
    bits_ = bits_ << 6 | sextet;
    if (++pending_ == 4) {
      out[0] = static_cast<std::uint8_t>(bits_ >> 16);
      out[1] = static_cast<std::uint8_t>(bits_ >> 8);
      out[2] = static_cast<std::uint8_t>(bits_);
      out += 3;
      bits_ = 0;
      pending_ = 0;
    }
  }
  bytes.resize(static_cast<std::size_t>(out - bytes.data()));
}

void TBase64StreamDecoder::Finish(std::vector<std::uint8_t>& bytes) {
  if (pending_ == 3) {
    bytes.push_back(static_cast<std::uint8_t>(bits_ >> 10));
    bytes.push_back(static_cast<std::uint8_t>(bits_ >> 2));
  } else if (pending_ == 2) {
    bytes.push_back(static_cast<std::uint8_t>(bits_ >> 4));
  }
  bits_ = 0;
  pending_ = 0;
}

const TBase64Encoding& TNetEncoding::Base64() {
  static const TBase64Encoding shared;
  return shared;
}

}  // namespace platform
