// SPDX-FileCopyrightText: 2026 The scramble64 developers
// SPDX-License-Identifier: MIT
// The streaming encoder and decoder against the whole-text codec, in any two accepted code pages,
// with the input cut into pieces of a size the input chooses and encoded lines of a width it
// chooses, and the UTF-8 pass-through against the real round trip. A strict stream either stops
// at a finding inside the input, the same finding at the same offset as for the input in one
// piece, or gives the lenient output with nothing replaced.
#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>

#include "codec/stream_codec.h"
#include "codec/text_codec.h"
#include "fuzz_input.h"
#include "kernel_sets.h"
#include "platform/text/code_page_conversion.h"
#include "platform/text/exception.h"
#include "platform/text/utf8_transcoder.h"

namespace {

template <typename Stream>
std::vector<std::uint8_t> Streamed(const platform::CodePage& textPage,
                                   const platform::CodePage& codePage,
                                   std::span<const std::uint8_t> input, std::size_t pieceSize,
                                   std::size_t wrap = scramble64::LineWrap::kStandardWidth,
                                   bool strict = false, bool* replaced = nullptr) {
  std::vector<std::uint8_t> output;
  Stream stream(
      textPage, platform::TEncoding(codePage),
      [&](std::span<const std::uint8_t> bytes) {
        output.insert(output.end(), bytes.begin(), bytes.end());
      },
      scramble64::StreamOptions{.wrap = wrap, .strict = strict});
  for (std::size_t at = 0; at < input.size(); at += pieceSize) {
    stream.Write(input.subspan(at, std::min(pieceSize, input.size() - at)));
  }
  stream.Finish();
  if (replaced != nullptr) *replaced = stream.GetLosses().Any();
  return output;
}

// The strict stream's finding, or nothing where it gave the lenient output with nothing replaced.
template <typename Stream>
std::optional<scramble64::StrictError> StrictFinding(const platform::CodePage& textPage,
                                                     const platform::CodePage& codePage,
                                                     std::span<const std::uint8_t> input,
                                                     std::size_t pieceSize,
                                                     const std::vector<std::uint8_t>& lenient,
                                                     bool lenientReplaced) {
  try {
    bool replaced = false;
    if (Streamed<Stream>(textPage, codePage, input, pieceSize, scramble64::LineWrap::kStandardWidth,
                         true, &replaced) != lenient ||
        replaced || lenientReplaced) {
      std::abort();
    }
  } catch (const scramble64::StrictError& error) {
    if (error.Offset() > input.size()) std::abort();
    return error;
  }
  return std::nullopt;
}

// However the input is cut, the strict stream stops at what the input in one piece stops at.
template <typename Stream>
void CheckStrict(const platform::CodePage& textPage, const platform::CodePage& codePage,
                 std::span<const std::uint8_t> input, std::size_t pieceSize,
                 const std::vector<std::uint8_t>& lenient, bool lenientReplaced) {
  const auto inPieces =
      StrictFinding<Stream>(textPage, codePage, input, pieceSize, lenient, lenientReplaced);
  const auto whole = StrictFinding<Stream>(
      textPage, codePage, input, std::max<std::size_t>(input.size(), 1), lenient, lenientReplaced);
  if (inPieces.has_value() != whole.has_value()) std::abort();
  if (inPieces &&
      (inPieces->GetFinding() != whole->GetFinding() || inPieces->Offset() != whole->Offset())) {
    std::abort();
  }
}

// The stream, given the input in pieces, writes `expected`, and when strict stops where it stops
// for the input in one piece.
template <typename Stream>
void CheckStream(const platform::CodePage& textPage, const platform::CodePage& codePage,
                 std::span<const std::uint8_t> input, std::size_t pieceSize,
                 const std::vector<std::uint8_t>& expected) {
  bool replaced = false;
  const auto streamed = Streamed<Stream>(textPage, codePage, input, pieceSize,
                                         scramble64::LineWrap::kStandardWidth, false, &replaced);
  if (streamed != expected) std::abort();
  CheckStrict<Stream>(textPage, codePage, input, pieceSize, streamed, replaced);
}

// The encoded text in lines of `wrap` characters, CR LF after each and at the end, or in one line
// without any line break for 0.
std::u16string Rewrapped(const std::u16string& encoded, std::size_t wrap) {
  std::u16string characters;
  for (const char16_t c : encoded) {
    if (c != u'\r' && c != u'\n') characters += c;
  }
  if (wrap == 0) return characters;
  std::u16string lines;
  for (std::size_t at = 0; at < characters.size(); at += wrap) {
    lines += characters.substr(at, wrap) + u"\r\n";
  }
  return lines;
}

}  // namespace

int fuzzing::CheckOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  const std::size_t pieceSize = fuzzing::PieceSize(data[0]);
  const std::size_t wrap = data[1] % 101;
  // The text around the program is UTF-8 half the time, as on most desktops, and else the
  // active code page a locale with any accepted code page gives.
  const auto [textPageChoice, input] = fuzzing::SplitInput(data + 2, size - 2);
  const platform::CodePage textPage =
      platform::ActiveCodePageFor(data[2] < 0x80 ? std::nullopt : std::optional(*textPageChoice));
  const auto [codePage, payload] = fuzzing::SplitInput(input.data(), input.size());
  if (codePage == nullptr) return 0;

  const std::size_t valid = platform::ValidUtf8Prefix(payload);
  fuzzing::ExpectSameAsPortableSet(
      [&, payload = payload] { return platform::ValidUtf8Prefix(payload); });
  const auto prefix = payload.first(valid);
  if (platform::Utf16ToUtf8(platform::Utf8ToUtf16(prefix)) !=
      std::vector<std::uint8_t>(prefix.begin(), prefix.end())) {
    std::abort();
  }

  const platform::TEncoding encoding(*codePage);
  const std::u16string text = platform::MultiByteToWideChar(textPage, payload);
  std::u16string encoded = scramble64::EncodeText(text, encoding);
  if (!encoded.empty() && !encoded.ends_with(u"\r\n")) encoded += u"\r\n";
  CheckStream<scramble64::TextStreamEncoder>(textPage, *codePage, payload, pieceSize,
                                             platform::WideCharToMultiByte(textPage, encoded));
  if (Streamed<scramble64::TextStreamEncoder>(textPage, *codePage, payload, pieceSize, wrap) !=
      platform::WideCharToMultiByte(textPage, Rewrapped(encoded, wrap))) {
    std::abort();
  }
  std::u16string decoded;
  try {
    decoded = scramble64::DecodeText(text, encoding);
  } catch (const platform::EEncodingError&) {
    // Bytes that gave no character at all: the stream writes nothing for them.
  }
  CheckStream<scramble64::TextStreamDecoder>(textPage, *codePage, payload, pieceSize,
                                             platform::WideCharToMultiByte(textPage, decoded));
  return 0;
}
