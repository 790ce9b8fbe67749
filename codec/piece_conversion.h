// SPDX-FileCopyrightText: 2026 The scramble64 developers
// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "losses.h"
#include "platform/text/code_page_conversion.h"
#include "platform/text/code_page_route.h"
#include "platform/text/one_way_characters.h"

namespace scramble64 {

// The text of bytes in one character set that arrive in pieces. What is cut off at the end of a
// piece is kept for the next, unless that piece is the last.
class StreamTextReader {
 public:
  explicit StreamTextReader(const platform::CodePageRoute& route) : reader_(route) {}

  // The text of `input` after what was cut off before it. With `replaced`, says which bytes read
  // stood for no character, by offsets from the first of them.
  std::u16string Read(std::span<const std::uint8_t> input, bool final,
                      platform::ReplacedBytes* replaced = nullptr, bool locate = false);
  // The bytes cut off at the end of the pieces read so far.
  std::vector<std::uint8_t>& CutOff() { return cutOff_; }
  // How many of the bytes read before the cut-off ones stand for a character whose text the next
  // Read starts with.
  std::size_t HeldBytes() { return reader_.HeldBytes(); }

 private:
  platform::PieceDecoder reader_;
  std::vector<std::uint8_t> cutOff_;
};

// Bytes in one character set to bytes in another, piece by piece, through UTF-16: the one step
// of both streams. What the reading replaced (`unreadable`), what the writing replaced
// (`unwritable`) and what it wrote as bytes that read back as other text (`changed`) are
// counted; when strict, the first of them is raised as StrictError, before any output of its
// piece, the last two alike as `unwritable`: by the code page's own rules it lacks both.
class PieceConversion {
 public:
  using Output = std::function<void(std::span<const std::uint8_t>)>;
  // Where an offset in the bytes converted is in the stream's input.
  using Placement = std::function<std::uint64_t(std::uint64_t)>;

  PieceConversion(const platform::CodePageRoute& from, const platform::CodePageRoute& to,
                  Finding unreadable, Finding unwritable, Finding changed, bool strict);

  // Gives `output` the bytes of `input`, the piece whose end is at `end` among all the bytes
  // given; with `final`, those of all that is left too. UTF-8 to UTF-8 takes valid text as it
  // is, which the way through UTF-16 would give back the same.
  void Convert(std::span<const std::uint8_t> input, std::uint64_t end, bool final,
               const Output& output, const Placement& place = {});
  const Losses& GetLosses() const { return losses_; }
  bool Utf8Throughout() const { return utf8Throughout_; }

 private:
  void ConvertThroughText(std::span<const std::uint8_t> input, std::uint64_t end, bool final,
                          const Output& output, const Placement& place);
  void KeepReadEnd(std::span<const std::uint8_t> cutOffBefore, std::span<const std::uint8_t> input);
  std::uint64_t UnwrittenAt(std::u16string_view text, std::uint64_t textStart,
                            std::span<const std::uint8_t> read, std::size_t textFrom,
                            std::size_t textTo, const platform::ReplacedUnits& unwritten) const;

  const platform::CodePageRoute& from_;
  StreamTextReader reader_;
  platform::PieceEncoder writer_;
  platform::OneWayCharacters oneWay_;  // of the character set written
  Finding unreadable_;
  Finding unwritable_;
  Finding changed_;
  bool strict_;
  bool utf8Throughout_;
  std::u16string textEnd_;  // the last units of the text read so far
  // When strict, the last bytes read before the latest piece, enough for a character that waited
  // in the reader or the writer.
  std::vector<std::uint8_t> readEnd_;
  std::vector<std::uint8_t> written_;
  std::vector<std::uint8_t> last_;
  Losses losses_;
};

}  // namespace scramble64
