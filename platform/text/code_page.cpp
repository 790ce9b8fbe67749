// SPDX-FileCopyrightText: 2026 The scramble64 developers
// SPDX-License-Identifier: MIT
#include "code_page.h"

#include <iconv.h>
#include <langinfo.h>
#include <clocale>

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <utility>
#include <vector>

namespace platform {
namespace {

struct KnownCodePage {
  unsigned number;
  const char* iconvName;
  std::array<std::string_view, 2> aliases;  // unused places stay empty
};

// Only where glibc's table is the same mapping as the Windows code page does a name get a number:
// plain Shift_JIS, Big5 and TIS-620 differ from 932, 950 and 874 and so stay unnumbered.
const std::array kKnownCodePages{
    KnownCodePage{874, "CP874", {"WINDOWS-874", "IBM874"}},
    KnownCodePage{932, "CP932", {"WINDOWS-31J", "MS932"}},
    KnownCodePage{936, "CP936", {"GBK", "WINDOWS-936"}},
    KnownCodePage{949, "CP949", {"UHC"}},
    KnownCodePage{950, "CP950", {}},
    KnownCodePage{1250, "CP1250", {"WINDOWS-1250"}},
    KnownCodePage{1251, "CP1251", {"WINDOWS-1251"}},
    KnownCodePage{1252, "CP1252", {"WINDOWS-1252"}},
    KnownCodePage{1253, "CP1253", {"WINDOWS-1253"}},
    KnownCodePage{1254, "CP1254", {"WINDOWS-1254"}},
    KnownCodePage{1255, "CP1255", {"WINDOWS-1255"}},
    KnownCodePage{1256, "CP1256", {"WINDOWS-1256"}},
    KnownCodePage{1257, "CP1257", {"WINDOWS-1257"}},
    KnownCodePage{1258, "CP1258", {"WINDOWS-1258"}},
    KnownCodePage{20866, "KOI8-R", {}},
    KnownCodePage{20932, "EUC-JP", {}},
    KnownCodePage{20936, "GB2312", {"EUC-CN"}},
    KnownCodePage{21866, "KOI8-U", {}},
    KnownCodePage{28591, "ISO-8859-1", {"LATIN1"}},
    KnownCodePage{28592, "ISO-8859-2", {"LATIN2"}},
    KnownCodePage{28593, "ISO-8859-3", {}},
    KnownCodePage{28594, "ISO-8859-4", {}},
    KnownCodePage{28595, "ISO-8859-5", {}},
    KnownCodePage{28596, "ISO-8859-6", {}},
    KnownCodePage{28597, "ISO-8859-7", {}},
    KnownCodePage{28598, "ISO-8859-8", {}},
    KnownCodePage{28599, "ISO-8859-9", {"LATIN5"}},
    KnownCodePage{28603, "ISO-8859-13", {}},
    KnownCodePage{28605, "ISO-8859-15", {"LATIN-9"}},
    KnownCodePage{50220, "ISO-2022-JP", {}},
    KnownCodePage{51949, "EUC-KR", {}},
    KnownCodePage{54936, "GB18030", {}},
    KnownCodePage{CodePage::kUtf8, "UTF-8", {"UTF8"}},
};

// Character set names compare without case and without the punctuation that spellings vary in.
std::string Normalized(std::string_view name) {
  std::string result;
  for (const char c : name) {
    if (std::isalnum(static_cast<unsigned char>(c)) != 0) {
      result += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
  }
  return result;
}

bool IconvCanConvert(const std::string& name) {
  const iconv_t to = iconv_open(name.c_str(), "UTF-8");
  if (to == reinterpret_cast<iconv_t>(-1)) return false;
  iconv_close(to);
  const iconv_t from = iconv_open("UTF-8", name.c_str());
  if (from == reinterpret_cast<iconv_t>(-1)) return false;
  iconv_close(from);
  return true;
}

const std::vector<CodePage>& KnownList() {
  static const std::vector<CodePage> list = [] {
    std::vector<CodePage> pages;
    pages.reserve(kKnownCodePages.size());
    for (const auto& known : kKnownCodePages) pages.emplace_back(known.number, known.iconvName);
    return pages;
  }();
  return list;
}

bool IsPlainAscii(const std::string& normalizedName) {
  return normalizedName == "ANSIX341968" || normalizedName == "ASCII" ||
         normalizedName == "USASCII";
}

}  // namespace

CodePage::CodePage(unsigned number, std::string iconvName)
    : number_(number), iconvName_(std::move(iconvName)) {}

bool CodePage::CarriesStateBetweenCharacters() const {
  const std::string name = Normalized(iconvName_);
  return name.starts_with("ISO2022") || name.starts_with("TCVN") || name == "UTF7" ||
         name == "HZ" || name == "CP1255" || name == "CP1258";
}

std::span<const CodePage> CodePage::Known() { return KnownList(); }

std::optional<CodePage> CodePage::FromNumber(unsigned number) {
  for (const auto& page : KnownList()) {
    if (page.Number() == number) return page;
  }
  return std::nullopt;
}

std::optional<CodePage> CodePage::FromName(std::string_view name) {
  unsigned number = 0;
  const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), number);
  if (!name.empty() && error == std::errc{} && end == name.data() + name.size()) {
    return FromNumber(number);
  }
  const std::string wanted = Normalized(name);
  if (wanted.empty()) return std::nullopt;
  for (const auto& known : kKnownCodePages) {
    const bool matches =
        Normalized(known.iconvName) == wanted ||
        std::any_of(known.aliases.begin(), known.aliases.end(), [&](std::string_view alias) {
          return !alias.empty() && Normalized(alias) == wanted;
        });
    if (matches) return FromNumber(known.number);
  }
  std::string iconvName(name);
  if (!IconvCanConvert(iconvName)) return std::nullopt;
  return CodePage(0, std::move(iconvName));
}

CodePage CodePageOfLocale(const char* localeName) {
  CodePage utf8 = *CodePage::FromNumber(CodePage::kUtf8);
  locale_t locale = newlocale(LC_CTYPE_MASK, localeName, nullptr);
  if (locale == nullptr) return utf8;
  const std::string charset = nl_langinfo_l(CODESET, locale);
  freelocale(locale);
  if (IsPlainAscii(Normalized(charset))) return utf8;
  return CodePage::FromName(charset).value_or(utf8);
}

const CodePage& GetACP() {
  static const CodePage active = CodePageOfLocale("");
  return active;
}

}  // namespace platform
