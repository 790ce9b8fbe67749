// SPDX-FileCopyrightText: 2026 The scramble64 developers
// SPDX-License-Identifier: MIT
#include "stream_codec.h"

#include <algorithm>
#include <array>
#include <limits>
#include <utility>

#include "platform/text/code_page_conversion.h"
#include "platform/text/one_way_characters.h"
#include "platform/text/utf8_transcoder.h"
#include "replacements.h"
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
// at the end of this one is kept for the next, unless this is the last piece. With `replaced`,
// says which bytes read stood for no character, by offsets from the first of them: a code page
// converted with state carried from piece to piece counts and places them itself.
std::u16string ReadText(platform::PieceDecoder& reader, const platform::CodePage& page,
                        std::vector<std::uint8_t>& cutOff, std::span<const std::uint8_t> input,
                        bool final, Replacements* replaced = nullptr, bool locate = false) {
  std::vector<std::uint8_t> joined;
  input = JoinCutOff(cutOff, input, joined);
  std::size_t consumed = input.size();
  const std::uint64_t replacedBefore = reader.CarriedReplacements();
  std::u16string text;
  if (final) {
    reader.Finish(input, text);
  } else {
    consumed = reader.DecodeUpToCutOff(input, text);
  }
  if (replaced != nullptr) {
    *replaced = platform::ConvertsUnitByUnit(page)
                    ? UndefinedSequences(page, input.first(consumed), text, locate)
                    : Replacements{reader.CarriedReplacements() - replacedBefore,
                                   reader.FirstCarriedReplacement()};
  }
  cutOff.assign(input.begin() + static_cast<std::ptrdiff_t>(consumed), input.end());
  return text;
}

// The characters of one piece of text that a writer did not write as themselves: how many, and
// where the first starts, in UTF-16 units from the piece's start; below 0 for a character of the
// text before, which the writer held back until this piece came.
struct Missing {
  std::size_t count = 0;
  std::ptrdiff_t first = 0;
};

// What the code page lacks of `text`, which became `bytes`, and what it wrote as other text.
Missing MissingFrom(const platform::PieceEncoder& writer, platform::OneWayCharacters& oneWay,
                    const platform::CodePage& page, std::uint64_t replacedBefore,
                    std::u16string_view text, std::span<const std::uint8_t> bytes, bool locate) {
  Missing missing;
  if (platform::ConvertsUnitByUnit(page)) {
    const Replacements replaced = MissingCharacters(page, text, bytes, locate);
    missing = {replaced.count, static_cast<std::ptrdiff_t>(replaced.first)};
  } else {
    missing = {static_cast<std::size_t>(writer.CarriedReplacements() - replacedBefore),
               writer.FirstCarriedReplacement()};
  }
  const platform::OneWayCharacters::Found oneWayFound = oneWay.In(text);
  if (oneWayFound.count != 0) {
    missing.first =
        missing.count == 0 ? oneWayFound.first : std::min(missing.first, oneWayFound.first);
    missing.count += oneWayFound.count;
  }
  return missing;
}

// The last units of the text so far, enough for any character a writer holds back.
void KeepEnd(std::u16string& end, std::u16string_view text) {
  constexpr std::size_t kKept = 4;
  end.append(text.substr(text.size() - std::min(text.size(), kKept)));
  if (end.size() > kKept) end.erase(0, end.size() - kKept);
}

// The offset of the earlier of two replacements found in one piece of text, and its kind.
struct FirstReplacement {
  Finding kind;
  std::uint64_t offset;
};

constexpr std::uint64_t kNowhere = std::numeric_limits<std::uint64_t>::max();

// Where `text` started in its bytes is `start`, and `before` ends the text before it; a character
// replaced at `first` in it started where the bytes of the text before it end.
std::uint64_t OffsetInBytes(const platform::CodePage& page, std::u16string_view text,
                            std::u16string_view before, std::uint64_t start,
                            const Missing& missing) {
  if (missing.count == 0) return kNowhere;
  if (missing.first >= 0) {
    const auto first = static_cast<std::size_t>(missing.first);
    return start + platform::WideCharToMultiByte(page, text.substr(0, first)).size();
  }
  const std::size_t back = std::min(static_cast<std::size_t>(-missing.first), before.size());
  return start - platform::WideCharToMultiByte(page, before.substr(before.size() - back)).size();
}

FirstReplacement Earlier(Finding undefinedKind, std::uint64_t undefinedAt, Finding missingKind,
                         std::uint64_t missingAt) {
  return undefinedAt <= missingAt ? FirstReplacement{undefinedKind, undefinedAt}
                                  : FirstReplacement{missingKind, missingAt};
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

// The bytes of `text`, the next piece, in `buffer`; when it is the last, in `last` with those the
// writer still held after them.
std::span<std::uint8_t> Written(platform::PieceEncoder& writer, std::u16string_view text,
                                bool final, std::vector<std::uint8_t>& buffer,
                                std::vector<std::uint8_t>& last) {
  const std::span<std::uint8_t> bytes = writer.Add(text, buffer);
  if (!final) return bytes;
  last.assign(bytes.begin(), bytes.end());
  const std::span<const std::uint8_t> rest = writer.Finish(buffer);
  last.insert(last.end(), rest.begin(), rest.end());
  return last;
}

void SinkUnlessEmpty(const ByteSink& sink, std::span<const std::uint8_t> bytes) {
  if (!bytes.empty()) sink(bytes);
}

bool IsUtf8Throughout(const platform::CodePage& textPage, const platform::TEncoding& encoding) {
  return textPage.IsUtf8() && encoding.GetCodePage().IsUtf8();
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
      textReader_(textPage_),
      encoder_(encoding_.GetCodePage()),
      oneWay_(encoding_.GetCodePage()),
      textWriter_(textPage_),
      wrap_(options.wrap),
      strict_(options.strict),
      utf8Throughout_(IsUtf8Throughout(textPage_, encoding_)) {}

void TextStreamEncoder::Write(std::span<const std::uint8_t> input) {
  inputEnd_ += input.size();
  if (!utf8Throughout_) {
    AddText(input, false);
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
  if (valid < input.size()) AddText(input.subspan(valid), false);
}

std::size_t TextStreamEncoder::PreferredPieceSize() const { return PieceSizeFor(utf8Throughout_); }

void TextStreamEncoder::AddValidUtf8(std::span<const std::uint8_t> text) {
  const std::span<std::uint8_t> scrambled = AtLeast(scrambled_, text.size());
  ScrambleBytes(text, scrambled.data());
  AddScrambled(scrambled);
}

void TextStreamEncoder::Finish() {
  AddText({}, true);
  lines_.Finish([this](std::span<const std::uint8_t> rest) { Emit(rest); });
  if (!endsWithLineBreak_) {
    SinkUnlessEmpty(sink_, textWriter_.Add(u"\r\n", written_));
    endsWithLineBreak_ = true;
  }
  SinkUnlessEmpty(sink_, textWriter_.Finish(written_));
}

void TextStreamEncoder::AddText(std::span<const std::uint8_t> input, bool final) {
  // `input` and the bytes cut off before it are the last ones of the input so far.
  const std::uint64_t start = inputEnd_ - cutOffInput_.size() - input.size();
  // The text starts with what the reader held back from the piece before, if anything.
  const std::uint64_t textStart = start - (strict_ ? textReader_.HeldBytes() : 0);
  Replacements invalid;
  const std::u16string text =
      ReadText(textReader_, textPage_, cutOffInput_, input, final, &invalid, strict_);
  const std::uint64_t replacedBefore = encoder_.CarriedReplacements();
  std::vector<std::uint8_t> last;
  const std::span<std::uint8_t> bytes = Written(encoder_, text, final, bytes_, last);
  const Missing missing =
      MissingFrom(encoder_, oneWay_, encoding_.GetCodePage(), replacedBefore, text, bytes, strict_);
  if (strict_ && (invalid.count != 0 || missing.count != 0)) {
    const FirstReplacement first = Earlier(
        Finding::kInvalidInput, invalid.count != 0 ? start + invalid.first : kNowhere,
        Finding::kNotInCodePage, OffsetInBytes(textPage_, text, textEnd_, textStart, missing));
    throw StrictError(first.kind, first.offset);
  }
  KeepEnd(textEnd_, text);
  losses_.Add(Finding::kInvalidInput, invalid.count);
  losses_.Add(Finding::kNotInCodePage, missing.count);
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
  SinkUnlessEmpty(sink_, textWriter_.Add(encoded, written_));
}

TextStreamDecoder::TextStreamDecoder(platform::CodePage textPage, platform::TEncoding encoding,
                                     ByteSink sink, StreamOptions options)
    : textPage_(std::move(textPage)),
      encoding_(std::move(encoding)),
      sink_(std::move(sink)),
      textReader_(textPage_),
      decoder_(encoding_.GetCodePage()),
      textWriter_(textPage_),
      oneWay_(textPage_),
      strict_(options.strict),
      utf8Throughout_(IsUtf8Throughout(textPage_, encoding_)) {}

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

std::size_t TextStreamDecoder::PreferredPieceSize() const { return PieceSizeFor(utf8Throughout_); }

void TextStreamDecoder::DecodeInput(std::span<const std::uint8_t> input) {
  if (utf8Throughout_) {
    // Every byte of a character outside ASCII is above 0x7F in UTF-8, so none of them can be
    // taken for an alphabet character: the Base64 reader may read the bytes as they are.
    const std::span<std::uint8_t> bytes =
        AtLeast(decoded_, platform::TBase64StreamDecoder::MostBytesFrom(input.size()));
    DecodeBytes(bytes.first(base64_.Decode(input, bytes.data())), false);
    return;
  }
  std::vector<std::uint8_t> bytes;
  base64_.Decode(ReadText(textReader_, textPage_, cutOffInput_, input, false), bytes);
  DecodeBytes(bytes, false);
}

void TextStreamDecoder::Finish() {
  std::vector<std::uint8_t> bytes;
  base64_.Decode(ReadText(textReader_, textPage_, cutOffInput_, {}, true), bytes);
  if (strict_) {
    if (const auto fault = check_.Finish()) throw *fault;
  }
  base64_.Finish(bytes);
  DecodeBytes(bytes, true);
}

void TextStreamDecoder::DecodeBytes(std::span<std::uint8_t> bytes, bool final) {
  decodedEnd_ += bytes.size();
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
  // `rest` and the bytes cut off before it are the last ones decoded so far.
  const std::uint64_t start = decodedEnd_ - cutOffDecoded_.size() - rest.size();
  const std::uint64_t textStart = start - (strict_ ? decoder_.HeldBytes() : 0);
  const platform::CodePage& codePage = encoding_.GetCodePage();
  Replacements undefined;
  const std::u16string text =
      ReadText(decoder_, codePage, cutOffDecoded_, rest, final, &undefined, strict_);
  const std::uint64_t replacedBefore = textWriter_.CarriedReplacements();
  std::vector<std::uint8_t> last;
  const std::span<const std::uint8_t> output = Written(textWriter_, text, final, written_, last);
  const Missing missing =
      MissingFrom(textWriter_, oneWay_, textPage_, replacedBefore, text, output, strict_);
  if (strict_ && (undefined.count != 0 || missing.count != 0)) {
    const FirstReplacement first = Earlier(
        Finding::kUndefinedInCodePage, undefined.count != 0 ? start + undefined.first : kNowhere,
        Finding::kNotInTextPage, OffsetInBytes(codePage, text, textEnd_, textStart, missing));
    throw StrictError(first.kind, check_.OffsetOfDecodedByte(first.offset));
  }
  KeepEnd(textEnd_, text);
  losses_.Add(Finding::kUndefinedInCodePage, undefined.count);
  losses_.Add(Finding::kNotInTextPage, missing.count);
  if (!output.empty()) sink_(output);
}

}  // namespace scramble64
