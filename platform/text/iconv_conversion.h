// SPDX-FileCopyrightText: 2026 The scramble64 developers
// SPDX-License-Identifier: MIT
#pragma once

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

 private:
  std::size_t EncodeStaged(std::size_t count, std::vector<std::uint8_t>& buffer, std::size_t at);
  void WriteReplacement(bool forLoneSurrogate, char*& out, std::size_t& outLeft);

  bool isUtf8_;
  std::string name_;
  IconvHandle converter_;
  std::vector<char32_t> staged_;
  std::optional<char32_t> held_;
  bool started_ = false;
  std::uint64_t replacements_ = 0;
};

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

 private:
  bool SkipsPairRejectedWhole(const std::uint8_t* pair);
  void Append(std::size_t characters, std::u16string& text) const;

  bool isUtf8_;
  std::string name_;
  IconvHandle converter_;
  std::vector<char32_t> window_;
  std::unique_ptr<IconvProbe> pairProbe_;  // opened when an invalid pair first needs it
  std::uint64_t replacements_ = 0;
};

// A whole text at once, with the replacement rules above. Every code page has these; the faster
// paths must give exactly what they give.
std::vector<std::uint8_t> IconvWideCharToMultiByte(const CodePage& page, std::u16string_view text);
std::u16string IconvMultiByteToWideChar(const CodePage& page, std::span<const std::uint8_t> bytes);

}  // namespace platform
