// SPDX-FileCopyrightText: 2026 The scramble64 developers
// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "code_page.h"
#include "iconv_handle.h"

namespace platform {

// Text to bytes through one iconv conversion that lasts as long as the object. iconv keeps shift
// states and characters held back for what may combine with them in a state of its own, so the
// pieces of a text given in order, then Finish, give the bytes of the whole text at once, however
// it was cut. A character the code page lacks becomes "?", after a return to the initial state so
// that it reads as itself; so does a lone surrogate (U+FFFD in UTF-8, the form UTF-8 has for it).
// Raises EEncodingError if iconv cannot convert the code page, or writes without bound.
class IconvEncoder {
 public:
  explicit IconvEncoder(const CodePage& page);

  // Writes the bytes of `text` into `buffer` from `at`, growing it as needed; returns their end.
  // A high surrogate at the end of `text` is taken as lone.
  std::size_t Encode(std::u16string_view text, std::vector<std::uint8_t>& buffer, std::size_t at);
  // Writes what the converter holds back and the return to the initial state, the same way.
  std::size_t Finish(std::vector<std::uint8_t>& buffer, std::size_t at);
  // The replacements written so far.
  std::uint64_t Replacements() const { return replacements_; }
  // The UTF-16 units of all the text given so far.
  std::uint64_t UnitsGiven() const { return unitsGiven_; }
  // Where the first replacement written since ForgetFirstReplacement is, in UTF-16 units from the
  // start of all the text given; nothing if there is none. A character is converted only when
  // the next one has come, so this may be before the text of the latest call.
  std::optional<std::uint64_t> FirstReplacement() const { return firstReplacement_; }
  void ForgetFirstReplacement() { firstReplacement_.reset(); }

 private:
  std::size_t EncodeStaged(std::size_t count, std::vector<std::uint8_t>& buffer, std::size_t at);
  void WriteReplacement(bool forLoneSurrogate, std::uint64_t unit, char*& out,
                        std::size_t& outLeft);

  bool isUtf8_;
  std::string name_;
  IconvHandle converter_;
  std::vector<char32_t> staged_;
  std::vector<std::uint64_t> stagedUnits_;  // where each staged character starts in the text
  std::optional<char32_t> held_;
  std::uint64_t heldUnit_ = 0;
  bool started_ = false;
  std::uint64_t unitsGiven_ = 0;
  std::uint64_t replacements_ = 0;
  std::optional<std::uint64_t> firstReplacement_;
};

// What a fresh converter of a code page does with each byte alone.
struct SingleBytes;

// Bytes to text through one iconv conversion that lasts as long as the object, the same way.
// Each byte that starts no valid sequence becomes U+FFFD and reading goes on at the next byte.
class IconvDecoder {
 public:
  explicit IconvDecoder(const CodePage& page);

  // Appends the text of `bytes` and returns how many were read: all but a sequence cut off by
  // their end, which belongs before the next bytes; unless `final`, when it becomes one U+FFFD.
  std::size_t Decode(std::span<const std::uint8_t> bytes, std::u16string& text, bool final);
  // Appends what the converter holds back, and returns it to the initial state.
  void Finish(std::u16string& text);
  // The U+FFFD written so far for bytes that are no character.
  std::uint64_t Replacements() const { return replacements_; }
  // Where the first U+FFFD that the latest Decode, and a Finish after it, wrote for bytes that
  // are no character is, in bytes from the start of that call's; nothing if there is none.
  std::optional<std::size_t> FirstReplacement() const { return firstReplacement_; }
  // How many of the last bytes read stand for a character the converter has not written yet:
  // some code pages hold a letter back until they see whether a combining mark follows.
  std::size_t HeldBytes();

 private:
  std::size_t ReadOfRefused(const std::uint8_t* callStart, const std::uint8_t* stop);
  bool RefusesAgain(std::uint8_t byte);
  bool SkipsPairRejectedWhole(const std::uint8_t* pair);
  void RememberRead(std::span<const std::uint8_t> read);
  void WriteHeldBack(std::u16string& text);
  void Append(std::size_t characters, std::u16string& text, std::size_t from);
  void Replaced(std::size_t at);

  bool isUtf8_;
  std::string name_;
  IconvHandle converter_;
  std::vector<char32_t> window_;
  std::unique_ptr<IconvProbe> pairProbe_;     // opened when an invalid pair first needs it
  const SingleBytes* singleBytes_ = nullptr;  // known once first needed
  std::unique_ptr<IconvProbe> heldProbe_;     // opened where it holds back
  // The last bytes read, as many as a held character and the marks joined to it can take.
  std::array<std::uint8_t, 8> lastRead_{};
  std::size_t lastReadSize_ = 0;
  std::uint64_t replacements_ = 0;
  std::optional<std::size_t> firstReplacement_;
  std::size_t lastCallSize_ = 0;
};

// A whole text at once, with the replacement rules above. Every code page has these; the faster
// paths must give exactly what they give.
std::vector<std::uint8_t> IconvWideCharToMultiByte(const CodePage& page, std::u16string_view text);
std::u16string IconvMultiByteToWideChar(const CodePage& page, std::span<const std::uint8_t> bytes);

}  // namespace platform
