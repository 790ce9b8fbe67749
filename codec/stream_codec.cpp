#include "stream_codec.h"

#include <algorithm>
#include <array>
#include <utility>

#include "platform/text/code_page_conversion.h"
#include "platform/text/utf8_transcoder.h"
#include "scramble.h"

namespace scramble64 {
namespace {

// `input` after what was cut off at the end of the previous piece.
std::span<const std::uint8_t> JoinCutOff(std::vector<std::uint8_t>& cutOff,
                                         std::span<const std::uint8_t> input,
                                         std::vector<std::uint8_t>& joined) {
  if (cutOff.empty()) return input;
  joined = std::move(cutOff);
  cutOff.clear();
  joined.insert(joined.end(), input.begin(), input.end());
  return joined;
}

// The text of `input`, after what was cut off at the end of the previous piece; what is cut off
// at the end of this one is kept for the next, unless this is the last piece.
std::u16string ReadText(const platform::CodePage& page, std::vector<std::uint8_t>& cutOff,
                        std::span<const std::uint8_t> input, bool final) {
  std::vector<std::uint8_t> joined;
  input = JoinCutOff(cutOff, input, joined);
  if (final) return platform::MultiByteToWideChar(page, input);
  std::size_t consumed = 0;
  std::u16string text = platform::MultiByteToWideCharPartial(page, input, consumed);
  cutOff.assign(input.begin() + static_cast<std::ptrdiff_t>(consumed), input.end());
  return text;
}

// UTF-8 only. Where the last piece ended inside a character, moves the bytes of `input` that
// complete it to `cutOff` and says so, if they make it valid; else leaves both for the way that
// joins them whole. This spares copying every piece behind the few bytes cut off before it.
bool CompleteCutOffCharacter(std::vector<std::uint8_t>& cutOff,
                             std::span<const std::uint8_t>& input) {
  constexpr std::size_t kLongest = 8;  // longer than any sequence the readers leave cut off
  if (cutOff.empty() || cutOff.size() > kLongest) return false;
  std::array<std::uint8_t, 2 * kLongest> head{};
  const std::size_t fromInput = std::min(input.size(), kLongest);
  std::copy(cutOff.begin(), cutOff.end(), head.begin());
  std::copy_n(input.begin(), fromInput, head.begin() + static_cast<std::ptrdiff_t>(cutOff.size()));
  const std::size_t valid =
      platform::ValidUtf8Prefix(std::span(head).first(cutOff.size() + fromInput));
  if (valid <= cutOff.size()) return false;
  const std::size_t taken = valid - cutOff.size();
  cutOff.insert(cutOff.end(), input.begin(), input.begin() + static_cast<std::ptrdiff_t>(taken));
  input = input.subspan(taken);
  return true;
}

// Buffers are grown, never shrunk, so that each is allocated and cleared only once.
std::span<std::uint8_t> AtLeast(std::vector<std::uint8_t>& buffer, std::size_t size) {
  if (buffer.size() < size) buffer.resize(size);
  return std::span(buffer).first(size);
}

bool IsUtf8Throughout(const platform::CodePage& textPage, const platform::TEncoding& encoding) {
  return textPage.IsUtf8() && encoding.GetCodePage().IsUtf8();
}

}  // namespace

TextStreamEncoder::TextStreamEncoder(platform::CodePage textPage, platform::TEncoding encoding,
                                     ByteSink sink, StreamOptions options)
    : textPage_(std::move(textPage)),
      encoding_(std::move(encoding)),
      sink_(std::move(sink)),
      wrap_(options.wrap),
      utf8Throughout_(IsUtf8Throughout(textPage_, encoding_)) {}

void TextStreamEncoder::Write(std::span<const std::uint8_t> input) {
  if (!utf8Throughout_) {
    AddText(ReadText(textPage_, cutOffInput_, input, false));
    return;
  }
  // UTF-8 in and UTF-8 out: valid text would go to UTF-16 and come back the same, so it is
  // taken as it is; the rest, from the first invalid or cut-off sequence, goes the long way.
  if (CompleteCutOffCharacter(cutOffInput_, input)) {
    AddValidUtf8(cutOffInput_);
    cutOffInput_.clear();
  }
  std::vector<std::uint8_t> joined;
  input = JoinCutOff(cutOffInput_, input, joined);
  const std::size_t valid = platform::ValidUtf8Prefix(input);
  AddValidUtf8(input.first(valid));
  if (valid < input.size()) AddText(ReadText(textPage_, cutOffInput_, input.subspan(valid), false));
}

void TextStreamEncoder::AddValidUtf8(std::span<const std::uint8_t> text) {
  const std::span<std::uint8_t> scrambled = AtLeast(scrambled_, text.size());
  ScrambleBytes(text, scrambled.data());
  AddScrambled(scrambled);
}

void TextStreamEncoder::Finish() {
  std::vector<std::uint8_t> bytes = encoding_.GetBytes(ReadText(textPage_, cutOffInput_, {}, true));
  ScrambleBytes(bytes);
  AddScrambled(bytes);
  lines_.Finish([this](std::span<const std::uint8_t> rest) { Emit(rest); });
  if (!endsWithLineBreak_) {
    const std::uint8_t lineBreak[] = {'\r', '\n'};
    sink_(lineBreak);
    endsWithLineBreak_ = true;
  }
}

void TextStreamEncoder::AddText(const std::u16string& text) {
  std::vector<std::uint8_t> bytes = encoding_.GetBytes(text);
  ScrambleBytes(bytes);
  AddScrambled(bytes);
}

void TextStreamEncoder::AddScrambled(std::span<const std::uint8_t> bytes) {
  lines_.Add(bytes, [this](std::span<const std::uint8_t> whole) { Emit(whole); });
}

// Encodes whole lines, or at the end what is left.
void TextStreamEncoder::Emit(std::span<const std::uint8_t> scrambled) {
  if (scrambled.empty()) return;
  const auto& base64 = platform::TNetEncoding::Base64();
  if (textPage_.IsUtf8()) {
    std::span<std::uint8_t> output =
        AtLeast(output_, platform::TBase64Encoding::EncodedLength(scrambled.size()));
    base64.EncodeBytesToAscii(scrambled, output.data());
    if (!wrap_.IsStandard()) {
      const std::span<std::uint8_t> room = AtLeast(wrapped_, wrap_.MostLength(output.size()));
      output = room.first(static_cast<std::size_t>(
          wrap_.Rewrap(output.data(), output.size(), room.data()) - room.data()));
    }
    endsWithLineBreak_ = wrap_.IsStandard() ? output.back() == '\n' : wrap_.AtLineStart();
    sink_(output);
    return;
  }
  std::u16string encoded = base64.EncodeBytesToString(scrambled);
  if (!wrap_.IsStandard()) {
    std::u16string wrapped(wrap_.MostLength(encoded.size()), u'\0');
    wrapped.resize(static_cast<std::size_t>(
        wrap_.Rewrap(encoded.data(), encoded.size(), wrapped.data()) - wrapped.data()));
    encoded = std::move(wrapped);
  }
  endsWithLineBreak_ = wrap_.IsStandard() ? encoded.back() == u'\n' : wrap_.AtLineStart();
  sink_(platform::WideCharToMultiByte(textPage_, encoded));
}

TextStreamDecoder::TextStreamDecoder(platform::CodePage textPage, platform::TEncoding encoding,
                                     ByteSink sink, StreamOptions /*options*/)
    : textPage_(std::move(textPage)),
      encoding_(std::move(encoding)),
      sink_(std::move(sink)),
      utf8Throughout_(IsUtf8Throughout(textPage_, encoding_)) {}

void TextStreamDecoder::Write(std::span<const std::uint8_t> input) {
  if (utf8Throughout_) {
    // Every byte of a character outside ASCII is above 0x7F in UTF-8, so none of them can be
    // taken for an alphabet character: the Base64 reader may read the bytes as they are.
    const std::span<std::uint8_t> bytes =
        AtLeast(decoded_, platform::TBase64StreamDecoder::MostBytesFrom(input.size()));
    DecodeBytes(bytes.first(base64_.Decode(input, bytes.data())), false);
    return;
  }
  std::vector<std::uint8_t> bytes;
  base64_.Decode(ReadText(textPage_, cutOffInput_, input, false), bytes);
  DecodeBytes(bytes, false);
}

void TextStreamDecoder::Finish() {
  std::vector<std::uint8_t> bytes;
  base64_.Decode(ReadText(textPage_, cutOffInput_, {}, true), bytes);
  base64_.Finish(bytes);
  DecodeBytes(bytes, true);
}

void TextStreamDecoder::DecodeBytes(std::span<std::uint8_t> bytes, bool final) {
  ScrambleBytes(bytes);
  std::span<const std::uint8_t> rest = bytes;
  std::vector<std::uint8_t> joined;
  if (utf8Throughout_) {
    if (CompleteCutOffCharacter(cutOffDecoded_, rest)) {
      sink_(cutOffDecoded_);
      cutOffDecoded_.clear();
    }
    rest = JoinCutOff(cutOffDecoded_, rest, joined);
    const std::size_t valid = platform::ValidUtf8Prefix(rest);
    if (valid > 0) sink_(rest.first(valid));
    rest = rest.subspan(valid);
    if (rest.empty() && !final) return;
  }
  const std::u16string text = ReadText(encoding_.GetCodePage(), cutOffDecoded_, rest, final);
  const std::vector<std::uint8_t> output = platform::WideCharToMultiByte(textPage_, text);
  if (!output.empty()) sink_(output);
}

}  // namespace scramble64
