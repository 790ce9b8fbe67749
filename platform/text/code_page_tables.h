// SPDX-FileCopyrightText: 2026 The scramble64 developers
// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "code_page.h"

namespace platform {

class IconvProbe;

// Lookup tables for a code page whose every character is one byte, or a lead byte and a trail
// byte, and stands for one UTF-16 unit. They are built once, on first use, by asking iconv about
// every byte, every byte pair and every UTF-16 unit, so iconv stays the source of truth; they give
// exactly what the iconv conversions give, only faster.
class CodePageTables {
 public:
  // Nullptr for a code page that does not fit tables (GB18030, stateful or combining ones). Asked
  // by the choice of a code page's route, for the code pages known by number but UTF-8.
  static const CodePageTables* For(const CodePage& page);

  std::vector<std::uint8_t> Encode(std::u16string_view text) const;
  // The same into `bytes`, which has room for MostBytes(text.size()); returns how many it wrote.
  std::size_t Encode(std::u16string_view text, std::uint8_t* bytes) const;
  std::size_t MostBytes(std::size_t units) const { return hasLeadBytes_ ? units * 2 : units; }
  // With `consumed`, a lead byte at the very end is left for a later call, and `consumed` says
  // how many bytes were read.
  std::u16string Decode(std::span<const std::uint8_t> bytes, std::size_t* consumed = nullptr) const;
  // The same appended to `text`, without a string in between.
  void AppendDecoded(std::span<const std::uint8_t> bytes, std::u16string& text,
                     std::size_t* consumed = nullptr) const;
  // The units that iconv writes as bytes that it reads back as another unit, in ascending order.
  std::span<const char16_t> OneWayUnits() const { return oneWayUnits_; }

 private:
  enum class ByteKind : std::uint8_t { kInvalid, kSingle, kLead };
  static constexpr char16_t kNoUnit = 0xFFFF;
  static constexpr char16_t kBadPair = 0xFFFE;  // a pair glibc rejects whole
  static constexpr std::uint16_t kNoBytes = 0xFFFF;

  // Asks iconv, in this order: what each byte is, what each pair a lead byte starts is, and what
  // bytes each unit becomes; false where the answers do not fit tables.
  static std::unique_ptr<CodePageTables> Build(const CodePage& page);
  bool ReadBytes(IconvProbe& decoder);
  bool ReadBytePairs(IconvProbe& decoder);
  bool ReadUnits(IconvProbe& encoder);
  void FindOneWayUnits();
  bool AsciiIsItself() const;

  std::array<ByteKind, 256> byteKind_{};
  std::array<char16_t, 256> singleUnit_{};
  std::vector<char16_t> pairUnit_;  // by lead << 8 | trail; kNoUnit or kBadPair where undefined
  std::vector<std::uint16_t> unitBytes_;  // by unit: a byte, or lead << 8 | trail; or kNoBytes
  char16_t highestMapped_ = 0;            // the last unit in unitBytes_ with bytes
  std::vector<char16_t> oneWayUnits_;
  bool hasLeadBytes_ = false;
  bool asciiIsItself_ = false;  // lets runs of ASCII take the fast copy
};

}  // namespace platform
