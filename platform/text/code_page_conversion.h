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
#include "code_page_route.h"

namespace platform {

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
// iconv state carried from piece to piece. The code page's route knows.
bool ConvertsUnitByUnit(const CodePage& page);

// WideCharToMultiByte for a text that arrives in pieces: the bytes of the pieces in order, then
// those of Finish, are the bytes of the whole text at once, however it was cut.
class PieceEncoder {
 public:
  explicit PieceEncoder(const CodePage& page);
  explicit PieceEncoder(const CodePageRoute& route);
  PieceEncoder(PieceEncoder&& other) noexcept;
  PieceEncoder& operator=(PieceEncoder&& other) noexcept;
  ~PieceEncoder();

  // The bytes of the next piece into `buffer`, which grows as needed and never shrinks, so that
  // converting piece after piece allocates once; returns them, at the buffer's start. A high
  // surrogate at the end waits for the piece that may bring its low surrogate.
  std::span<std::uint8_t> Add(std::u16string_view text, std::vector<std::uint8_t>& buffer);
  // The bytes still waiting: a lone high surrogate's, a character's held back for what might
  // have combined with it, and the return to the initial state.
  std::span<std::uint8_t> Finish(std::vector<std::uint8_t>& buffer);
  // The characters of the latest Add's `text` that became "?" in its `bytes`, with those of a
  // Finish after it, because the code page lacks them: where the first starts is in UTF-16 units
  // from the start of `text`, or before it (below 0) for a character of the text before, which
  // waited for what came after it.
  ReplacedUnits Missing(std::u16string_view text, std::span<const std::uint8_t> bytes,
                        bool locate) const {
    return encoder_->Missing(text, bytes, locate);
  }

 private:
  std::unique_ptr<RouteEncoder> encoder_;
  char16_t waitingHighSurrogate_ = 0;  // 0 when none waits
};

// MultiByteToWideChar for bytes that arrive in pieces, the same way.
class PieceDecoder {
 public:
  explicit PieceDecoder(const CodePage& page);
  explicit PieceDecoder(const CodePageRoute& route);
  PieceDecoder(PieceDecoder&& other) noexcept;
  PieceDecoder& operator=(PieceDecoder&& other) noexcept;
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
  // The U+FFFD that the latest DecodeUpToCutOff or Finish(rest) appended as `text` for bytes of
  // its `bytes` that are no character of the code page; where the bytes of the first start is
  // in `bytes`.
  ReplacedBytes Undefined(std::span<const std::uint8_t> bytes, std::u16string_view text,
                          bool locate) const {
    return decoder_->Undefined(bytes, text, locate);
  }
  // How many of the last bytes read stand for a character not appended yet, which the text of
  // the next call starts with.
  std::size_t HeldBytes() { return decoder_->HeldBytes(); }

 private:
  std::unique_ptr<RouteDecoder> decoder_;
  std::vector<std::uint8_t> cutOff_;
};

}  // namespace platform
