// SPDX-FileCopyrightText: 2026 The scramble64 developers
// SPDX-License-Identifier: MIT
#include "quote.h"

#include <cstdint>
#include <cstdio>

#include "platform/text/utf16.h"

namespace cli {
namespace {

bool IsSafeAscii(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
         std::string_view("%+,-./:=@_").find(static_cast<char>(c)) != std::string_view::npos;
}

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// The length of the printable UTF-8 character at the start of `rest`; 0 where the bytes are no
// valid character, or a C1 control character, which a terminal may take for an escape sequence.
std::size_t PrintableUtf8Length(std::string_view rest) {
  const auto lead = static_cast<unsigned char>(rest[0]);
  std::size_t length = 0;
  std::uint32_t codePoint = 0;
  if (lead >= 0xC2 && lead < 0xE0) {
    length = 2;
    codePoint = lead & 0x1Fu;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3;
    codePoint = lead & 0x0Fu;
  } else if (lead >= 0xF0 && lead < 0xF5) {
    length = 4;
    codePoint = lead & 0x07u;
  } else {
    return 0;
  }
  if (rest.size() < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    const auto byte = static_cast<unsigned char>(rest[i]);
    if (!IsContinuation(byte)) return 0;
    codePoint = codePoint << 6 | (byte & 0x3Fu);
  }
  const bool overlong = (length == 3 && codePoint < 0x800) || (length == 4 && codePoint < 0x10000);
  const bool surrogate = platform::IsSurrogateCodePoint(codePoint);
  if (overlong || surrogate || codePoint > 0x10FFFF || codePoint < 0xA0) return 0;
  return length;
}

std::string Escaped(unsigned char c) {
  switch (c) {
    case '\a':
      return "\\a";
    case '\b':
      return "\\b";
    case '\t':
      return "\\t";
    case '\n':
      return "\\n";
    case '\v':
      return "\\v";
    case '\f':
      return "\\f";
    case '\r':
      return "\\r";
    default: {
      char octal[5];
      std::snprintf(octal, sizeof octal, "\\%03o", c);
      return octal;
    }
  }
}

}  // namespace

std::string QuoteFileName(std::string_view name) {
  bool safe = !name.empty();
  for (std::size_t i = 0; safe && i < name.size();) {
    const auto c = static_cast<unsigned char>(name[i]);
    const std::size_t length =
        c < 0x80 ? static_cast<std::size_t>(IsSafeAscii(c)) : PrintableUtf8Length(name.substr(i));
    safe = length != 0;
    i += length;
  }
  if (safe) return std::string(name);

  std::string quoted = "'";
  bool inDollarQuote = false;
  const auto plain = [&](std::string_view text) {
    if (inDollarQuote) quoted += "''";
    inDollarQuote = false;
    quoted += text;
  };
  const auto escaped = [&](unsigned char c) {
    if (!inDollarQuote) quoted += "'$'";
    inDollarQuote = true;
    quoted += Escaped(c);
  };
  for (std::size_t i = 0; i < name.size();) {
    const auto c = static_cast<unsigned char>(name[i]);
    if (c == '\'') {
      plain("'\\''");
      ++i;
    } else if (c >= 0x20 && c < 0x7F) {
      plain(name.substr(i, 1));
      ++i;
    } else if (const std::size_t length = c < 0x80 ? 0 : PrintableUtf8Length(name.substr(i))) {
      plain(name.substr(i, length));
      i += length;
    } else {
      escaped(c);
      ++i;
    }
  }
  quoted += "'";
  return quoted;
}

std::string QuoteArgument(std::string_view value) {
  std::string quoted = QuoteFileName(value);
  return quoted.starts_with('\'') ? quoted : "'" + quoted + "'";
}

}  // namespace cli
