// SPDX-FileCopyrightText: 2026 The scramble64 developers
// SPDX-License-Identifier: MIT
#include "text_codec.h"

#include <algorithm>

#include "platform/text/base64.h"
#include "platform/text/code_page_conversion.h"
#include "platform/text/pages_ahead.h"
#include "platform/text/prefetch.h"
#include "platform/text/utf16.h"
#include "scramble.h"
#include "whole_lines.h"

namespace scramble64 {
namespace {

// Long texts go through the stages a block at a time, so the bytes between the stages stay in
// cache and only the result is written to memory. A block of text is a whole number of
// characters, and the bytes are encoded in whole 57-byte lines, which gives the very output of
// doing each stage over the whole text; a code page that carries state between characters
// cannot be cut up, and takes the whole text at once.
constexpr std::size_t kBlockUnits = std::size_t{16} * 1024;
// No code page the program converts with takes more than four bytes for one UTF-16 unit.
constexpr std::size_t kMostBytesPerUnit = 4;

bool GoesByBlocks(std::size_t units, const platform::TEncoding& encoding) {
  return units > kBlockUnits && !encoding.GetCodePage().CarriesStateBetweenCharacters();
}

// The block of text after `end`, asked for while the one before it is converted, where the text
// is too long to be in the cache already: asking for what is there only costs time. Reading
// Base64 gains nothing from it: its reader takes in memory fast enough for the processor's own
// prefetching.
void PrefetchNextBlock(std::u16string_view text, std::size_t end) {
  constexpr std::size_t kLongerThanTheCache = std::size_t{8} << 20;
  if (text.size() * sizeof(char16_t) < kLongerThanTheCache) return;
  const std::u16string_view next = text.substr(std::min(end, text.size()), kBlockUnits);
  platform::PrefetchEveryPage(next.data(), next.size() * sizeof(char16_t));
}

std::size_t BlockEnd(std::u16string_view text, std::size_t start) {
  std::size_t end = std::min(start + kBlockUnits, text.size());
  if (end < text.size() && platform::IsHighSurrogate(text[end - 1]) &&
      platform::IsLowSurrogate(text[end])) {
    ++end;
  }
  return end;
}

std::u16string EncodeByBlocks(std::u16string_view text, const platform::TEncoding& encoding) {
  const auto& base64 = platform::TNetEncoding::Base64();
  std::u16string encoded;
  // Reserving takes address space, not memory: pages are touched only as they are written.
  encoded.reserve(platform::TBase64Encoding::EncodedLength(text.size() * kMostBytesPerUnit));
  platform::PagesAhead pages(encoded.data(), encoded.capacity() * sizeof(char16_t));
  const auto append = [&](std::span<const std::uint8_t> lines) {
    base64.AppendEncodedBytes(lines, encoded);
  };
  WholeLines lines;
  std::vector<std::uint8_t> buffer;
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = BlockEnd(text, start);
    PrefetchNextBlock(text, end);
    const std::span<std::uint8_t> block =
        encoding.GetBytes(text.substr(start, end - start), buffer);
    ScrambleBytes(block);
    lines.Add(block, append);
    pages.Reached(encoded.size() * sizeof(char16_t));
    start = end;
  }
  lines.Finish(append);
  pages.Finish((encoded.size() + 1) * sizeof(char16_t));
  return encoded;
}

std::u16string DecodeByBlocks(std::u16string_view text, const platform::TEncoding& encoding) {
  const platform::CodePage& page = encoding.GetCodePage();
  std::u16string decoded;
  // Every four characters give at most three bytes, and every byte at most one UTF-16 unit.
  decoded.reserve(text.size() / 4 * 3 + 3);
  platform::PagesAhead pages(decoded.data(), decoded.capacity() * sizeof(char16_t));
  platform::TBase64StreamDecoder base64;
  // Unscrambled bytes: those of the last block, after any that were waiting for the rest of
  // their character.
  std::vector<std::uint8_t> bytes;
  const auto unscrambleFrom = [&bytes](std::size_t start) {
    ScrambleBytes(std::span(bytes).subspan(start));
  };
  for (std::size_t start = 0; start < text.size(); start += kBlockUnits) {
    const std::size_t waiting = bytes.size();
    base64.Decode(text.substr(start, kBlockUnits), bytes);
    unscrambleFrom(waiting);
    std::size_t consumed = 0;
    platform::AppendMultiByteToWideCharPartial(page, bytes, decoded, consumed);
    bytes.erase(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(consumed));
    pages.Reached(decoded.size() * sizeof(char16_t));
  }
  const std::size_t waiting = bytes.size();
  base64.Finish(bytes);
  unscrambleFrom(waiting);
  // A code page without state gives at least one character for any byte, so unlike the whole
  // conversion this one cannot end with bytes and no text.
  decoded += platform::MultiByteToWideChar(page, bytes);
  pages.Finish((decoded.size() + 1) * sizeof(char16_t));
  return decoded;
}

}  // namespace

std::u16string EncodeText(std::u16string_view text) {
  return EncodeText(text, platform::TEncoding::ANSI());
}

std::u16string EncodeText(std::u16string_view text, const platform::TEncoding& encoding) {
  if (GoesByBlocks(text.size(), encoding)) return EncodeByBlocks(text, encoding);
  std::vector<std::uint8_t> bytes = encoding.GetBytes(text);
  ScrambleBytes(bytes);
  return platform::TNetEncoding::Base64().EncodeBytesToString(bytes);
}

std::u16string DecodeText(std::u16string_view text) {
  return DecodeText(text, platform::TEncoding::ANSI());
}

std::u16string DecodeText(std::u16string_view text, const platform::TEncoding& encoding) {
  if (GoesByBlocks(text.size(), encoding)) return DecodeByBlocks(text, encoding);
  std::vector<std::uint8_t> bytes = platform::TNetEncoding::Base64().DecodeStringToBytes(text);
  ScrambleBytes(bytes);
  return encoding.GetString(bytes);
}

}  // namespace scramble64
