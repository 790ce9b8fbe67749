// SPDX-FileCopyrightText: 2026 The scramble64 developers
// SPDX-License-Identifier: MIT
#include "stream_codec.h"

#include <algorithm>
#include <utility>

#include "scramble.h"

namespace scramble64 {
namespace {

// Buffers are grown, never shrunk, so that each is allocated and cleared only once.
std::span<std::uint8_t> AtLeast(std::vector<std::uint8_t>& buffer, std::size_t size) {
  if (buffer.size() < size) buffer.resize(size);
  return std::span(buffer).first(size);
}

void SinkUnlessEmpty(const ByteSink& sink, std::span<const std::uint8_t> bytes) {
  if (!bytes.empty()) sink(bytes);
}

// Pieces whose buffers stay in the processor's cache, yet large enough that the calls per piece
// cost little. UTF-8 taken as it is needs a buffer or two of the piece's size; the way through
// UTF-16 some six, so it goes fastest in smaller pieces.
std::size_t PieceSizeFor(bool utf8Throughout) {
  constexpr std::size_t kKiB = 1024;
  return (utf8Throughout ? 256 : 64) * kKiB;
}

}  // namespace

TextStreamEncoder::TextStreamEncoder(platform::CodePage textPage, platform::TEncoding encoding,
                                     ByteSink sink, StreamOptions options)
    : textPage_(std::move(textPage)),
      encoding_(std::move(encoding)),
      sink_(std::move(sink)),
      conversion_(platform::CodePageRoute::For(textPage_), encoding_.Route(),
                  Finding::kInvalidInput, Finding::kNotInCodePage, Finding::kChangedByCodePage,
                  options.strict),
      textWriter_(textPage_),
      textIsUtf8_(platform::CodePageRoute::For(textPage_).IsUtf8()),
      wrap_(options.wrap) {}

void TextStreamEncoder::Write(std::span<const std::uint8_t> input) {
  inputEnd_ += input.size();
  conversion_.Convert(input, inputEnd_, false,
                      [this](std::span<const std::uint8_t> bytes) { AddBytes(bytes); });
}

std::size_t TextStreamEncoder::PreferredPieceSize() const {
  return PieceSizeFor(conversion_.Utf8Throughout());
}

void TextStreamEncoder::Finish() {
  conversion_.Convert({}, inputEnd_, true,
                      [this](std::span<const std::uint8_t> bytes) { AddBytes(bytes); });
  lines_.Finish([this](std::span<const std::uint8_t> rest) { Emit(rest); });
  if (!endsWithLineBreak_) {
    SinkUnlessEmpty(sink_, textWriter_.Add(u"\r\n", written_));
    endsWithLineBreak_ = true;
  }
  SinkUnlessEmpty(sink_, textWriter_.Finish(written_));
}

void TextStreamEncoder::AddBytes(std::span<const std::uint8_t> bytes) {
  const std::span<std::uint8_t> scrambled = AtLeast(scrambled_, bytes.size());
  ScrambleBytes(bytes, scrambled.data());
  AddScrambled(scrambled);
}

void TextStreamEncoder::AddScrambled(std::span<const std::uint8_t> bytes) {
  lines_.Add(bytes, [this](std::span<const std::uint8_t> whole) { Emit(whole); });
}

// Encodes whole lines, or at the end what is left.
void TextStreamEncoder::Emit(std::span<const std::uint8_t> scrambled) {
  if (scrambled.empty()) return;
  const auto& base64 = platform::TNetEncoding::Base64();
  if (textIsUtf8_) {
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
  SinkUnlessEmpty(sink_, textWriter_.Add(encoded, written_));
}

TextStreamDecoder::TextStreamDecoder(platform::CodePage textPage, platform::TEncoding encoding,
                                     ByteSink sink, StreamOptions options)
    : textPage_(std::move(textPage)),
      encoding_(std::move(encoding)),
      sink_(std::move(sink)),
      textReader_(platform::CodePageRoute::For(textPage_)),
      conversion_(encoding_.Route(), platform::CodePageRoute::For(textPage_),
                  Finding::kUndefinedInCodePage, Finding::kNotInTextPage,
                  Finding::kChangedByTextPage, options.strict),
      strict_(options.strict) {}

void TextStreamDecoder::Write(std::span<const std::uint8_t> input) {
  const std::uint64_t start = inputEnd_;
  inputEnd_ += input.size();
  if (!strict_) {
    DecodeInput(input);
    return;
  }
  // Well-formed lines are told by where their breaks are and by how many characters the Base64
  // reader took, which spares a look at every byte. Strict input is ASCII, or refused, so the
  // reader may take it as bytes whatever the locale.
  const platform::TBase64StreamDecoder before = base64_;
  const std::span<std::uint8_t> bytes =
      AtLeast(decoded_, platform::TBase64StreamDecoder::MostBytesFrom(input.size()));
  const std::size_t written = base64_.Decode(input, bytes.data());
  const std::uint64_t characters =
      written / 3 * 4 +
      static_cast<std::uint64_t>(base64_.PendingCharacters() - before.PendingCharacters());
  if (check_.CheckLines(input, characters)) {
    DecodeBytes(bytes.first(written), false);
    return;
  }
  base64_ = before;
  // What comes before a fault is decoded first: a replacement in it comes first in the input. A
  // fault in the last group is placed at its start, which may be in a piece before this one.
  if (const auto fault = check_.Check(input)) {
    DecodeInput(input.first(static_cast<std::size_t>(std::max(fault->Offset(), start) - start)));
    throw *fault;
  }
  DecodeInput(input);
}

std::size_t TextStreamDecoder::PreferredPieceSize() const {
  return PieceSizeFor(conversion_.Utf8Throughout());
}

void TextStreamDecoder::DecodeInput(std::span<const std::uint8_t> input) {
  if (strict_ || conversion_.Utf8Throughout()) {
    // Every byte of a character outside ASCII is above 0x7F in UTF-8, so none of them can be
    // taken for an alphabet character: the Base64 reader may read the bytes as they are. Strict
    // input gets here only as far as the check took it, ASCII that every text page reads as
    // itself; read as text, a page that holds a letter back for a mark that might follow would
    // keep the last of it from what comes before a fault.
    const std::span<std::uint8_t> bytes =
        AtLeast(decoded_, platform::TBase64StreamDecoder::MostBytesFrom(input.size()));
    DecodeBytes(bytes.first(base64_.Decode(input, bytes.data())), false);
    return;
  }
  std::vector<std::uint8_t> bytes;
  base64_.Decode(textReader_.Read(input, false), bytes);
  DecodeBytes(bytes, false);
}

void TextStreamDecoder::Finish() {
  std::vector<std::uint8_t> bytes;
  base64_.Decode(textReader_.Read({}, true), bytes);
  if (strict_) {
    if (const auto fault = check_.Finish()) throw *fault;
  }
  base64_.Finish(bytes);
  DecodeBytes(bytes, true);
}

void TextStreamDecoder::DecodeBytes(std::span<std::uint8_t> bytes, bool final) {
  decodedEnd_ += bytes.size();
  ScrambleBytes(bytes);
  conversion_.Convert(bytes, decodedEnd_, final, sink_, [this](std::uint64_t decodedOffset) {
    return check_.OffsetOfDecodedByte(decodedOffset);
  });
}

}  // namespace scramble64
