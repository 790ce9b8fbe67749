#include "stream_codec.h"

#include <utility>

#include "platform/text/code_page_conversion.h"
#include "scramble.h"

namespace scramble64 {
namespace {

// A line of encoded text holds 57 bytes; encoding whole lines at a time writes the very line
// breaks the whole input would get.
constexpr std::size_t kBytesPerLine = platform::TBase64Encoding::kCharsPerLine / 4 * 3;

// The text of `input`, after what was cut off at the end of the previous piece; what is cut off
// at the end of this one is kept for the next, unless this is the last piece.
std::u16string ReadText(const platform::CodePage& page, std::vector<std::uint8_t>& cutOff,
                        std::span<const std::uint8_t> input, bool final) {
  std::vector<std::uint8_t> joined;
  if (!cutOff.empty()) {
    joined = std::move(cutOff);
    joined.insert(joined.end(), input.begin(), input.end());
    input = joined;
  }
  cutOff.clear();
  if (final) return platform::MultiByteToWideChar(page, input);
  std::size_t consumed = 0;
  std::u16string text = platform::MultiByteToWideCharPartial(page, input, consumed);
  cutOff.assign(input.begin() + static_cast<std::ptrdiff_t>(consumed), input.end());
  return text;
}

}  // namespace

TextStreamEncoder::TextStreamEncoder(platform::CodePage textPage, platform::TEncoding encoding,
                                     ByteSink sink)
    : textPage_(std::move(textPage)), encoding_(std::move(encoding)), sink_(std::move(sink)) {}

void TextStreamEncoder::Write(std::span<const std::uint8_t> input) {
  EncodeUnits(ReadText(textPage_, cutOffInput_, input, false), false);
}

void TextStreamEncoder::Finish() {
  EncodeUnits(ReadText(textPage_, cutOffInput_, {}, true), true);
  Emit(partialLine_);
  partialLine_.clear();
  if (!endsWithLineBreak_) {
    const std::uint8_t lineBreak[] = {'\r', '\n'};
    sink_(lineBreak);
    endsWithLineBreak_ = true;
  }
}

void TextStreamEncoder::EncodeUnits(const std::u16string& text, bool final) {
  std::vector<std::uint8_t> bytes = encoding_.GetBytes(text);
  ScrambleBytes(bytes);
  if (final) {
    partialLine_.insert(partialLine_.end(), bytes.begin(), bytes.end());
    return;
  }
  if (partialLine_.size() + bytes.size() < kBytesPerLine) {
    partialLine_.insert(partialLine_.end(), bytes.begin(), bytes.end());
    return;
  }
  // Complete the partial line, then send every whole line straight from `bytes`.
  std::size_t used = kBytesPerLine - partialLine_.size();
  partialLine_.insert(partialLine_.end(), bytes.begin(),
                      bytes.begin() + static_cast<std::ptrdiff_t>(used));
  Emit(partialLine_);
  const std::size_t wholeLines = (bytes.size() - used) / kBytesPerLine * kBytesPerLine;
  Emit(std::span(bytes).subspan(used, wholeLines));
  used += wholeLines;
  partialLine_.assign(bytes.begin() + static_cast<std::ptrdiff_t>(used), bytes.end());
}

// Encodes whole lines, or at the end what is left.
void TextStreamEncoder::Emit(std::span<const std::uint8_t> scrambled) {
  if (scrambled.empty()) return;
  const std::u16string encoded = platform::TNetEncoding::Base64().EncodeBytesToString(scrambled);
  endsWithLineBreak_ = encoded.ends_with(u"\r\n");
  const std::vector<std::uint8_t> output = platform::WideCharToMultiByte(textPage_, encoded);
  sink_(output);
}

TextStreamDecoder::TextStreamDecoder(platform::CodePage textPage, platform::TEncoding encoding,
                                     ByteSink sink)
    : textPage_(std::move(textPage)), encoding_(std::move(encoding)), sink_(std::move(sink)) {}

void TextStreamDecoder::Write(std::span<const std::uint8_t> input) {
  std::vector<std::uint8_t> bytes;
  base64_.Decode(ReadText(textPage_, cutOffInput_, input, false), bytes);
  DecodeBytes(std::move(bytes), false);
}

void TextStreamDecoder::Finish() {
  std::vector<std::uint8_t> bytes;
  base64_.Decode(ReadText(textPage_, cutOffInput_, {}, true), bytes);
  base64_.Finish(bytes);
  DecodeBytes(std::move(bytes), true);
}

void TextStreamDecoder::DecodeBytes(std::vector<std::uint8_t> bytes, bool final) {
  ScrambleBytes(bytes);
  const std::u16string text = ReadText(encoding_.GetCodePage(), cutOffDecoded_, bytes, final);
  const std::vector<std::uint8_t> output = platform::WideCharToMultiByte(textPage_, text);
  if (!output.empty()) sink_(output);
}

}  // namespace scramble64
