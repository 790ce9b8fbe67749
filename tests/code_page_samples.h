// SPDX-FileCopyrightText: 2026 The scramble64 developers
// SPDX-License-Identifier: MIT
#pragma once

#include <gtest/gtest.h>
#include <iconv.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text/code_page.h"
#include "platform/text/code_page_conversion.h"
#include "platform/text/code_page_tables.h"

namespace testing_support {

// Whether the code page is converted by the program's own code (its UTF-8 transcoder, tables
// built from iconv), which each kernel set runs its own way, rather than by iconv itself.
inline bool ConvertedByOwnCode(const platform::CodePage& page) {
  return page.IsUtf8() || platform::CodePageTables::For(page) != nullptr;
}

// Character sets iconv converts one byte at a time, with shift states, combining characters or
// announcements among them, which the program accepts by name beside the numbered code pages.
inline constexpr const char* kAcceptedIconvNames[] = {
    "IBM930",        "IBM933",         "IBM935",    "IBM937", "IBM939",      "IBM1364",
    "IBM1390",       "IBM1399",        "IBM037",    "UTF-7",  "UTF-7-IMAP",  "BIG5-HKSCS",
    "EUC-JISX0213",  "SHIFT_JISX0213", "TSCII",     "TCVN",   "ISO-2022-KR", "ISO-2022-CN-EXT",
    "ISO-2022-JP-3", "BIG5",           "SHIFT_JIS", "EUC-TW",
};

// Names iconv opens that the program refuses: suffixes that change iconv's conversion, units
// wider than a byte, byte order marks; and names of nothing at all.
inline constexpr const char* kRefusedNames[] = {
    "CP1252//IGNORE",
    "CP1252//TRANSLIT",
    "UTF-8//IGNORE",
    "CP1252/",
    "UTF-16",
    "UTF-16LE",
    "UTF-16BE",
    "UTF-32",
    "UTF-32LE",
    "UCS-2",
    "UCS-4",
    "UNICODE",
    "UNICODELITTLE",
    "WCHAR_T",
    "",
    "no-such-charset",
    "12345",
    "-1",
    "936x",
};

// Characters and sequences from many scripts, among them those that code pages convert with
// state: surrogate pairs, letters with combining marks (kana with U+309A in JIS X 0213, Ê with
// U+0304 in HKSCS, Hebrew points, Vietnamese tones), Tamil syllables that TSCII writes with the
// vowel sign first, and everything that ISO-2022 and EBCDIC double-byte code pages shift for.
inline const std::vector<std::u16string>& CandidateCharacters() {
  static const std::vector<std::u16string> candidates = {
      u"A",
      u"z",
      u"0",
      u" ",
      u"~",
      u"\n",
      u"\u00E9",
      u"\u00DF",
      u"\u20AC",
      u"e\u0301",
      u"\u00CA\u0304",
      u"\u00EA\u030C",
      u"\u03BB",
      u"\u0416",
      u"\u05E9\u05C1",
      u"\u05D1\u05BC",
      u"\u0639",
      u"\u0E01",
      u"\u0E33",
      u"\u1EA0",
      u"a\u0323",
      u"\u01B0",
      u"\u01B0\u0301",
      u"\u4E2D",
      u"\u6587",
      u"\u65E5",
      u"\u672C",
      u"\u8A9E",
      u"\U0002000B",
      u"\u304B",
      u"\u304B\u309A",
      u"\u30BB\u309A",
      u"\u30A2",
      u"\uD55C",
      u"\uAD6D",
      u"\u0B95",
      u"\u0B95\u0BC1",
      u"\u0B95\u0BC6",
      u"\u0B95\u0BCA",
      u"\u0BB8\u0BCD\u0BB0\u0BC0",
      u"\u0B95\u0BCD\u0BB7",
      u"\u0BB4\u0BCD",
      u"\u2116",
      u"\u2022",
      u"\u2014",
      u"\U0001F600",
  };
  return candidates;
}

// Equality of two long sequences, told by where they first differ rather than by printing them.
template <typename Sequence>
::testing::AssertionResult Same(const Sequence& actual, const Sequence& expected) {
  const auto [a, e] = std::mismatch(actual.begin(), actual.end(), expected.begin(), expected.end());
  if (a == actual.end() && e == expected.end()) return ::testing::AssertionSuccess();
  auto result = ::testing::AssertionFailure();
  result << "sizes " << actual.size() << " and " << expected.size() << ", first difference at "
         << (a - actual.begin());
  if (a != actual.end()) result << ": " << std::hex << static_cast<unsigned>(*a);
  if (e != expected.end()) result << " instead of " << std::hex << static_cast<unsigned>(*e);
  return result;
}

// Where a block of text ends, in the block-wise codec.
inline constexpr std::size_t kBlockUnits = std::size_t{16} * 1024;

// A text of at least `units` UTF-16 units made of the candidates the code page has, in an order
// that keeps changing, with a sequence of several units across the end of every block.
inline std::u16string SampleText(const platform::CodePage& page, std::size_t units) {
  const std::vector<std::uint8_t> questionMark = platform::WideCharToMultiByte(page, u"?");
  std::vector<std::u16string> own;
  for (const auto& candidate : CandidateCharacters()) {
    const auto bytes = platform::WideCharToMultiByte(page, candidate);
    const std::u16string back = platform::MultiByteToWideChar(page, bytes);
    if (bytes != questionMark && back.find_first_of(u"?\uFFFD") == std::u16string::npos) {
      own.push_back(candidate);
    }
  }
  if (own.empty()) return std::u16string(units, u'?');
  const auto longest = std::max_element(
      own.begin(), own.end(), [](const auto& a, const auto& b) { return a.size() < b.size(); });
  std::u16string text;
  for (std::size_t i = 0; text.size() < units; ++i) {
    const bool beforeBlockEnd = (text.size() + 1) % kBlockUnits == 0;
    text += beforeBlockEnd ? *longest : own[(i * 7 + i / own.size()) % own.size()];
  }
  return text;
}

// The whole conversion in one call of iconv, with all the room it needs: what any cutting up of
// a text the code page represents must give.
inline std::vector<std::uint8_t> OneIconvCall(const platform::CodePage& page,
                                              std::u16string_view text) {
  std::u32string characters;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool isPair = text[i] >= 0xD800 && text[i] < 0xDC00 && i + 1 < text.size();
    characters += isPair ? 0x10000 + ((text[i] - 0xD800) << 10) + (text[i + 1] - 0xDC00) : text[i];
    i += isPair ? 1 : 0;
  }
  std::vector<std::uint8_t> bytes(characters.size() * 16 + 64);
  const iconv_t converter = iconv_open(page.IconvName().c_str(), "WCHAR_T");
  char* in = reinterpret_cast<char*>(characters.data());
  std::size_t inLeft = characters.size() * sizeof(char32_t);
  char* out = reinterpret_cast<char*>(bytes.data());
  std::size_t outLeft = bytes.size();
  const bool converted =
      iconv(converter, &in, &inLeft, &out, &outLeft) != static_cast<size_t>(-1) &&
      iconv(converter, nullptr, nullptr, &out, &outLeft) != static_cast<size_t>(-1);
  iconv_close(converter);
  if (!converted) return {};
  bytes.resize(bytes.size() - outLeft);
  return bytes;
}

}  // namespace testing_support
