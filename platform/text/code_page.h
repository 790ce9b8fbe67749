// SPDX-FileCopyrightText: 2026 The scramble64 developers
// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace platform {

// A character set the text layer can convert to and from, named by its Windows code page number
// where it has one (0 where it has none) and by the name glibc's iconv knows it under.
class CodePage {
 public:
  static constexpr unsigned kUtf8 = 65001;

  CodePage(unsigned number, std::string iconvName);

  unsigned Number() const { return number_; }
  const std::string& IconvName() const { return iconvName_; }
  bool IsUtf8() const { return number_ == kUtf8; }
  // True for the code pages whose conversions carry something from one character to the next: a
  // shift state (ISO-2022, HZ, UTF-7) or a letter waiting for its combining marks (1255, 1258,
  // TCVN). A text in them cannot be converted piece by piece.
  bool CarriesStateBetweenCharacters() const;

  // The code pages known by number, in ascending order.
  static std::span<const CodePage> Known();
  static std::optional<CodePage> FromNumber(unsigned number);
  // Accepts a decimal number, a known iconv name or alias ("cp936", "GBK", "utf8"), or any other
  // character set name that iconv can open.
  static std::optional<CodePage> FromName(std::string_view name);

  friend bool operator==(const CodePage&, const CodePage&) = default;

 private:
  unsigned number_;
  std::string iconvName_;
};

// The code page of a locale's LC_CTYPE, read without touching the process's own locale. "" means
// the locale the environment names. A plain ASCII locale, a locale that is not installed, or a
// character set iconv cannot open stands in as UTF-8, the Linux desktop's own.
CodePage CodePageOfLocale(const char* localeName);

// The active code page: the environment's, read on first use and kept for the life of the process.
const CodePage& GetACP();

}  // namespace platform
