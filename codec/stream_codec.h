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
#include "piece_conversion.h"
#include "platform/text/base64.h"
#include "platform/text/code_page.h"
#include "platform/text/code_page_conversion.h"
#include "platform/text/encoding.h"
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
  const Losses& GetLosses() const { return conversion_.GetLosses(); }
  // The size of the pieces to Write for speed; any size gives the same output.
  std::size_t PreferredPieceSize() const;

 private:
  // Scrambles bytes in the code page, as they come from the conversion.
  void AddBytes(std::span<const std::uint8_t> bytes);
  void AddScrambled(std::span<const std::uint8_t> bytes);
  void Emit(std::span<const std::uint8_t> scrambled);

  platform::CodePage textPage_;
  platform::TEncoding encoding_;
  ByteSink sink_;
  PieceConversion conversion_;  // from the text's character set to the code page
  platform::PieceEncoder textWriter_;
  bool textIsUtf8_;
  WholeLines lines_;
  std::vector<std::uint8_t> scrambled_;
  std::vector<std::uint8_t> output_;
  std::vector<std::uint8_t> written_;
  LineWrap wrap_;
  std::vector<std::uint8_t> wrapped_;
  bool endsWithLineBreak_ = true;
  std::uint64_t inputEnd_ = 0;  // input bytes given so far
};

class TextStreamDecoder {
 public:
  // Reads every width of line; options.wrap does not matter.
  TextStreamDecoder(platform::CodePage textPage, platform::TEncoding encoding, ByteSink sink,
                    StreamOptions options = {});

  void Write(std::span<const std::uint8_t> input);
  void Finish();
  const Losses& GetLosses() const { return conversion_.GetLosses(); }
  // The size of the pieces to Write for speed; any size gives the same output.
  std::size_t PreferredPieceSize() const;

 private:
  void DecodeInput(std::span<const std::uint8_t> input);
  void DecodeBytes(std::span<std::uint8_t> bytes, bool final);

  platform::CodePage textPage_;
  platform::TEncoding encoding_;
  ByteSink sink_;
  StreamTextReader textReader_;
  PieceConversion conversion_;  // from the code page to the text's character set
  platform::TBase64StreamDecoder base64_;
  std::vector<std::uint8_t> decoded_;
  bool strict_;
  StrictBase64Check check_;
  std::uint64_t inputEnd_ = 0;    // input bytes given so far
  std::uint64_t decodedEnd_ = 0;  // bytes decoded so far
};

}  // namespace scramble64
