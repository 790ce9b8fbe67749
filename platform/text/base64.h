// SPDX-FileCopyrightText: 2026 The scramble64 developers
// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The Base64 alphabet, in the order of the six bits each character stands for.
inline constexpr std::string_view kBase64Alphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
inline constexpr char kBase64Padding = '=';
// What the exact reading takes between the characters besides the line breaks the encoder writes.
inline constexpr std::string_view kBase64WhiteSpace = " \t\r\n";

// The six bits each alphabet character stands for, by its byte; kNotInBase64 for other bytes.
inline constexpr std::uint8_t kNotInBase64 = 0x80;
inline constexpr std::array<std::uint8_t, 256> kBase64SextetOf = [] {
  std::array<std::uint8_t, 256> table{};
  table.fill(kNotInBase64);
  for (std::size_t i = 0; i < kBase64Alphabet.size(); ++i) {
    table[static_cast<std::uint8_t>(kBase64Alphabet[i])] = static_cast<std::uint8_t>(i);
  }
  return table;
}();

constexpr bool IsBase64Character(std::uint8_t byte) {
  return kBase64SextetOf[byte] != kNotInBase64;
}
constexpr bool IsBase64WhiteSpace(std::uint8_t byte) {
  return kBase64WhiteSpace.find(static_cast<char>(byte)) != std::string_view::npos;
}

// Base64 with the standard alphabet and "=" padding, written in lines of 76 characters separated
// by CR LF, and read back leniently.
class TBase64Encoding {
 public:
  static constexpr std::size_t kCharsPerLine = 76;
  static_assert(kCharsPerLine == 76,
                "the vector kernels are built for lines of exactly 76 characters, 57 bytes: each "
                "set writes and reads a whole line in steps of fixed sizes made to fit it");
  // The bytes a whole line holds: input cut at a multiple of it encodes to the same lines.
  static constexpr std::size_t kBytesPerLine = kCharsPerLine / 4 * 3;

  // The length of the encoded text of `byteCount` bytes.
  static std::size_t EncodedLength(std::size_t byteCount);

  // Every 19th complete four-character group is followed by CR LF, the input's last one included;
  // a padded final group never is.
  std::u16string EncodeBytesToString(std::span<const std::uint8_t> bytes) const;
  // The same into `text`, which has room for EncodedLength(bytes.size()) units.
  void EncodeBytesInto(std::span<const std::uint8_t> bytes, char16_t* text) const;
  // The same appended to `text`, without a string in between.
  void AppendEncodedBytes(std::span<const std::uint8_t> bytes, std::u16string& text) const;
  // The same text as ASCII bytes, for output that is bytes anyway.
  std::vector<std::uint8_t> EncodeBytesToAscii(std::span<const std::uint8_t> bytes) const;
  // The same into `text`, which has room for EncodedLength(bytes.size()) bytes, so a caller
  // encoding piece after piece can use one buffer for all.
  void EncodeBytesToAscii(std::span<const std::uint8_t> bytes, std::uint8_t* text) const;

  // Never fails: every character outside the alphabet ("=" included) is skipped, and leftover bits
  // that do not fill a byte at the end are dropped.
  std::vector<std::uint8_t> DecodeStringToBytes(std::u16string_view text) const;
};

// The lenient reading of a text that arrives in pieces: fed the pieces in order, it gives the bytes
// DecodeStringToBytes gives for the whole text.
class TBase64StreamDecoder {
 public:
  // Appends the bytes of every complete group of four alphabet characters read so far.
  void Decode(std::u16string_view text, std::vector<std::uint8_t>& bytes);
  // The same for a text given as bytes in an ASCII-compatible character set whose other
  // characters are all bytes above 0x7F (UTF-8, the single-byte code pages): those never belong
  // to the alphabet, so the bytes need not become a text first. Writes to `bytes`, which has room
  // for MostBytesFrom(text.size()), and returns how many it wrote.
  std::size_t Decode(std::span<const std::uint8_t> text, std::uint8_t* bytes);
  static std::size_t MostBytesFrom(std::size_t characters) { return (characters + 3) / 4 * 3; }
  // Appends what the characters of a last, incomplete group give.
  void Finish(std::vector<std::uint8_t>& bytes);
  // Alphabet characters read since the last complete group: 0 to 3.
  int PendingCharacters() const { return pending_; }

 private:
  template <typename Char>
  std::uint8_t* DecodeCharacters(const Char* in, std::size_t size, std::uint8_t* out);

  std::uint32_t bits_ = 0;
  int pending_ = 0;
};

class TNetEncoding {
 public:
  // The process's shared codec, created on first use.
  static const TBase64Encoding& Base64();
};

}  // namespace platform
