#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "line_wrap.h"
#include "platform/text/base64.h"
#include "platform/text/code_page.h"
#include "platform/text/encoding.h"
#include "whole_lines.h"

namespace scramble64 {

// Receives output bytes as they are ready.
using ByteSink = std::function<void(std::span<const std::uint8_t>)>;

struct StreamOptions {
  // Characters per encoded line: 76 for the encoded form, 0 for one line without line breaks.
  std::size_t wrap = LineWrap::kStandardWidth;
};

// EncodeText and DecodeText for texts that arrive in pieces of any size, in constant memory: the
// output is byte for byte what the whole text at once gives. Input and output are bytes in
// `textPage`, the character set of the text around the program (the locale's); `encoding` is the
// code page of the encoded bytes, as for EncodeText. Neither page may carry state between
// characters (CodePage::CarriesStateBetweenCharacters).
class TextStreamEncoder {
 public:
  TextStreamEncoder(platform::CodePage textPage, platform::TEncoding encoding, ByteSink sink,
                    StreamOptions options = {});

  void Write(std::span<const std::uint8_t> input);
  // Writes what is left, then CR LF unless the output is empty or already ends with it, or the
  // lines are unbroken (wrap 0).
  void Finish();

 private:
  // Every piece of text holds whole characters: the decoders never split a surrogate pair.
  void AddText(const std::u16string& text);
  void AddValidUtf8(std::span<const std::uint8_t> text);
  void AddScrambled(std::span<const std::uint8_t> bytes);
  void Emit(std::span<const std::uint8_t> scrambled);

  platform::CodePage textPage_;
  platform::TEncoding encoding_;
  ByteSink sink_;
  std::vector<std::uint8_t> cutOffInput_;
  WholeLines lines_;
  std::vector<std::uint8_t> scrambled_;
  std::vector<std::uint8_t> output_;
  LineWrap wrap_;
  std::vector<std::uint8_t> wrapped_;
  bool endsWithLineBreak_ = true;
  bool utf8Throughout_;
};

class TextStreamDecoder {
 public:
  // Reads every width of line; options.wrap does not matter.
  TextStreamDecoder(platform::CodePage textPage, platform::TEncoding encoding, ByteSink sink,
                    StreamOptions options = {});

  void Write(std::span<const std::uint8_t> input);
  void Finish();

 private:
  void DecodeBytes(std::span<std::uint8_t> bytes, bool final);

  platform::CodePage textPage_;
  platform::TEncoding encoding_;
  ByteSink sink_;
  std::vector<std::uint8_t> cutOffInput_;
  platform::TBase64StreamDecoder base64_;
  std::vector<std::uint8_t> cutOffDecoded_;
  std::vector<std::uint8_t> decoded_;
  bool utf8Throughout_;
};

}  // namespace scramble64
