// SPDX-FileCopyrightText: 2026 The scramble64 developers
// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "line_wrap.h"
#include "losses.h"
#include "platform/text/base64.h"
#include "platform/text/code_page.h"
#include "platform/text/code_page_conversion.h"
#include "platform/text/encoding.h"
#include "platform/text/one_way_characters.h"
#include "strict_base64.h"
#include "whole_lines.h"

namespace scramble64 {

// Receives output bytes as they are ready.
using ByteSink = std::function<void(std::span<const std::uint8_t>)>;

struct StreamOptions {
  // Characters per encoded line: 76 for the encoded form, 0 for one line without line breaks.
  std::size_t wrap = LineWrap::kStandardWidth;
  // Every replacement, and when decoding everything but the exact encoded form, raises
  // StrictError before any output of the piece it is in; else replacements are only counted.
  bool strict = false;
};

// EncodeText and DecodeText for texts that arrive in pieces of any size, in constant memory: the
// output is byte for byte what the whole text at once gives. Input and output are bytes in
// `textPage`, the character set of the text around the program (the locale's); `encoding` is the
// code page of the encoded bytes, as for EncodeText. Either may be any code page: each
// conversion carries what it needs from piece to piece.
class TextStreamEncoder {
 public:
  TextStreamEncoder(platform::CodePage textPage, platform::TEncoding encoding, ByteSink sink,
                    StreamOptions options = {});

  void Write(std::span<const std::uint8_t> input);
  // Writes what is left, then CR LF unless the output is empty or already ends with it, or the
  // lines are unbroken (wrap 0).
  void Finish();
  const Losses& GetLosses() const { return losses_; }
  // The size of the pieces to Write for speed; any size gives the same output.
  std::size_t PreferredPieceSize() const;

 private:
  // The text of input bytes, which end the input so far. Every piece of text holds whole
  // characters: the decoders never split a surrogate pair.
  void AddText(std::span<const std::uint8_t> input, bool final);
  void AddValidUtf8(std::span<const std::uint8_t> text);
  void AddScrambled(std::span<const std::uint8_t> bytes);
  void Emit(std::span<const std::uint8_t> scrambled);

  platform::CodePage textPage_;
  platform::TEncoding encoding_;
  ByteSink sink_;
  platform::PieceDecoder textReader_;
  platform::PieceEncoder encoder_;
  platform::OneWayCharacters oneWay_;  // of the code page
  platform::PieceEncoder textWriter_;
  std::vector<std::uint8_t> cutOffInput_;
  std::u16string textEnd_;  // the last units of the text read so far
  WholeLines lines_;
  std::vector<std::uint8_t> scrambled_;
  std::vector<std::uint8_t> bytes_;
  std::vector<std::uint8_t> output_;
  std::vector<std::uint8_t> written_;
  LineWrap wrap_;
  std::vector<std::uint8_t> wrapped_;
  bool endsWithLineBreak_ = true;
  bool strict_;
  std::uint64_t inputEnd_ = 0;  // input bytes given so far
  Losses losses_;
  bool utf8Throughout_;
};

class TextStreamDecoder {
 public:
  // Reads every width of line; options.wrap does not matter.
  TextStreamDecoder(platform::CodePage textPage, platform::TEncoding encoding, ByteSink sink,
                    StreamOptions options = {});

  void Write(std::span<const std::uint8_t> input);
  void Finish();
  const Losses& GetLosses() const { return losses_; }
  // The size of the pieces to Write for speed; any size gives the same output.
  std::size_t PreferredPieceSize() const;

 private:
  void DecodeInput(std::span<const std::uint8_t> input);
  void DecodeBytes(std::span<std::uint8_t> bytes, bool final);

  platform::CodePage textPage_;
  platform::TEncoding encoding_;
  ByteSink sink_;
  platform::PieceDecoder textReader_;
  platform::PieceDecoder decoder_;
  platform::PieceEncoder textWriter_;
  platform::OneWayCharacters oneWay_;  // of the text's character set
  std::vector<std::uint8_t> cutOffInput_;
  std::u16string textEnd_;  // the last units of the text decoded so far
  platform::TBase64StreamDecoder base64_;
  std::vector<std::uint8_t> cutOffDecoded_;
  std::vector<std::uint8_t> decoded_;
  std::vector<std::uint8_t> written_;
  bool strict_;
  StrictBase64Check check_;
  std::uint64_t inputEnd_ = 0;    // input bytes given so far
  std::uint64_t decodedEnd_ = 0;  // bytes decoded so far
  Losses losses_;
  bool utf8Throughout_;
};

}  // namespace scramble64
