// SPDX-FileCopyrightText: 2026 The scramble64 developers
// SPDX-License-Identifier: MIT
#include "code_page_conversion.h"

#include "code_page_tables.h"
#include "iconv_conversion.h"
#include "utf8_transcoder.h"

namespace platform {

std::vector<std::uint8_t> WideCharToMultiByte(const CodePage& page, std::u16string_view text) {
  if (page.IsUtf8()) return Utf16ToUtf8(text);
  if (const CodePageTables* tables = CodePageTables::For(page)) return tables->Encode(text);
  return IconvWideCharToMultiByte(page, text);
}

std::span<std::uint8_t> WideCharToMultiByte(const CodePage& page, std::u16string_view text,
                                            std::vector<std::uint8_t>& buffer) {
  const auto grow = [&buffer](std::size_t size) {
    if (buffer.size() < size) buffer.resize(size);
  };
  if (page.IsUtf8()) {
    grow(MostUtf8Bytes(text.size()));
    return std::span(buffer).first(Utf16ToUtf8(text, buffer.data(), buffer.size()));
  }
  if (const CodePageTables* tables = CodePageTables::For(page)) {
    grow(tables->MostBytes(text.size()));
    return std::span(buffer).first(tables->Encode(text, buffer.data()));
  }
  buffer = IconvWideCharToMultiByte(page, text);
  return buffer;
}

std::u16string MultiByteToWideChar(const CodePage& page, std::span<const std::uint8_t> bytes) {
  if (page.IsUtf8()) return Utf8ToUtf16(bytes);
  if (const CodePageTables* tables = CodePageTables::For(page)) return tables->Decode(bytes);
  return IconvMultiByteToWideChar(page, bytes);
}

std::u16string MultiByteToWideCharPartial(const CodePage& page, std::span<const std::uint8_t> bytes,
                                          std::size_t& consumed) {
  if (page.IsUtf8()) return Utf8ToUtf16(bytes, &consumed);
  if (const CodePageTables* tables = CodePageTables::For(page)) {
    return tables->Decode(bytes, &consumed);
  }
  return IconvMultiByteToWideChar(page, bytes, &consumed);
}

void AppendMultiByteToWideCharPartial(const CodePage& page, std::span<const std::uint8_t> bytes,
                                      std::u16string& text, std::size_t& consumed) {
  if (page.IsUtf8()) {
    AppendUtf8AsUtf16(bytes, text, &consumed);
  } else if (const CodePageTables* tables = CodePageTables::For(page)) {
    tables->AppendDecoded(bytes, text, &consumed);
  } else {
    text += IconvMultiByteToWideChar(page, bytes, &consumed);
  }
}

}  // namespace platform
