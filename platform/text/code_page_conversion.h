// SPDX-FileCopyrightText: 2026 The scramble64 developers
// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "code_page.h"

namespace platform {

class CodePageTables;
class IconvDecoder;
class IconvEncoder;

// The text's bytes in the code page; never fails on any text. A character the code page cannot
// represent becomes "?", and so does a lone surrogate (in UTF-8 it becomes U+FFFD instead, the
// form UTF-8 has for a unit that is no character).
std::vector<std::uint8_t> WideCharToMultiByte(const CodePage& page, std::u16string_view text);

// The text the bytes stand for in the code page. Each byte that starts no valid sequence becomes
// U+FFFD and reading goes on at the next byte; a sequence cut off by the end becomes one U+FFFD.
std::u16string MultiByteToWideChar(const CodePage& page, std::span<const std::uint8_t> bytes);

// True where every character converts on its own, so that a text cut anywhere between characters
// gives, piece by piece, the whole text's result: UTF-8, the code pages that tables serve (one or
// two bytes a character, no state) and GB18030. Such a code page takes at most four bytes a
// UTF-16 unit and gives at most one unit a byte. Every other code page is converted with one
// iconv state carried from piece to piece.
bool ConvertsUnitByUnit(const CodePage& page);

// WideCharToMultiByte for a text that arrives in pieces: the bytes of the pieces in order, then
// those of Finish, are the bytes of the whole text at once, however it was cut.
class PieceEncoder {
 public:
  explicit PieceEncoder(const CodePage& page);
  PieceEncoder(PieceEncoder&&) noexcept;
  PieceEncoder& operator=(PieceEncoder&&) noexcept;
  ~PieceEncoder();

  // The bytes of the next piece into `buffer`, which grows as needed and never shrinks, so that
  // converting piece after piece allocates once; returns them, at the buffer's start. A high
  // surrogate at the end waits for the piece that may bring its low surrogate.
  std::span<std::uint8_t> Add(std::u16string_view text, std::vector<std::uint8_t>& buffer);
  // The bytes still waiting: a lone high surrogate's, a character's held back for what might
  // have combined with it, and the return to the initial state.
  std::span<std::uint8_t> Finish(std::vector<std::uint8_t>& buffer);
  // How many characters iconv's conversion has replaced so far; 0 for UTF-8 and the code pages
  // that tables serve, where the conversion of each piece on its own tells.
  std::uint64_t CarriedReplacements() const;
  // Where the first character that iconv's conversion replaced in the latest Add, and a Finish
  // after it, starts: in UTF-16 units from the start of that Add's text, or before it (below 0)
  // for a character of the text before, which waited for what came after it.
  std::ptrdiff_t FirstCarriedReplacement() const;

 private:
  std::size_t Convert(std::u16string_view text, std::vector<std::uint8_t>& buffer, std::size_t at);

  bool isUtf8_;
  const CodePageTables* tables_;
  std::unique_ptr<IconvEncoder> iconv_;
  char16_t waitingHighSurrogate_ = 0;  // 0 when none waits
  std::uint64_t addStart_ = 0;         // where the latest Add's text starts among all given
};

// MultiByteToWideChar for bytes that arrive in pieces, the same way.
class PieceDecoder {
 public:
  explicit PieceDecoder(const CodePage& page);
  PieceDecoder(PieceDecoder&&) noexcept;
  PieceDecoder& operator=(PieceDecoder&&) noexcept;
  ~PieceDecoder();

  // Appends the text of the next piece; a sequence cut off by its end waits for the next.
  void Add(std::span<const std::uint8_t> bytes, std::u16string& text);
  // Appends the rest: a sequence still cut off becomes one U+FFFD, and the characters the
  // conversion held back follow.
  void Finish(std::u16string& text);

  // The same for a caller that keeps what is cut off itself: appends the text of `bytes` but
  // for a sequence cut off by their end, which must come first in the next call, and returns
  // how many bytes it read; and at the end appends the text of what is left, then Finish.
  std::size_t DecodeUpToCutOff(std::span<const std::uint8_t> bytes, std::u16string& text);
  void Finish(std::span<const std::uint8_t> rest, std::u16string& text);
  // As PieceEncoder::CarriedReplacements, with U+FFFD.
  std::uint64_t CarriedReplacements() const;
  // Where the bytes that the first U+FFFD of the latest DecodeUpToCutOff or Finish(rest) stands
  // for start in that call's bytes.
  std::size_t FirstCarriedReplacement() const;
  // How many of the last bytes read stand for a character not appended yet, which the text of
  // the next call starts with.
  std::size_t HeldBytes();

 private:
  bool isUtf8_;
  const CodePageTables* tables_;
  std::unique_ptr<IconvDecoder> iconv_;
  std::vector<std::uint8_t> cutOff_;
};

}  // namespace platform
