// SPDX-FileCopyrightText: 2026 The scramble64 developers
// SPDX-License-Identifier: MIT
#include "code_page_conversion.h"

#include <algorithm>

#include "code_page_tables.h"
#include "iconv_conversion.h"
#include "utf16.h"
#include "utf8_transcoder.h"

namespace platform {

std::vector<std::uint8_t> WideCharToMultiByte(const CodePage& page, std::u16string_view text) {
  if (page.IsUtf8()) return Utf16ToUtf8(text);
  if (const CodePageTables* tables = CodePageTables::For(page)) return tables->Encode(text);
  return IconvWideCharToMultiByte(page, text);
}

std::u16string MultiByteToWideChar(const CodePage& page, std::span<const std::uint8_t> bytes) {
  if (page.IsUtf8()) return Utf8ToUtf16(bytes);
  if (const CodePageTables* tables = CodePageTables::For(page)) return tables->Decode(bytes);
  return IconvMultiByteToWideChar(page, bytes);
}

bool ConvertsUnitByUnit(const CodePage& page) {
  return page.IsUtf8() || page.IsGb18030() || CodePageTables::For(page) != nullptr;
}

PieceEncoder::PieceEncoder(const CodePage& page)
    : isUtf8_(page.IsUtf8()), tables_(isUtf8_ ? nullptr : CodePageTables::For(page)) {
  if (!isUtf8_ && tables_ == nullptr) iconv_ = std::make_unique<IconvEncoder>(page);
}

PieceEncoder::PieceEncoder(PieceEncoder&&) noexcept = default;
PieceEncoder& PieceEncoder::operator=(PieceEncoder&&) noexcept = default;
PieceEncoder::~PieceEncoder() = default;

std::span<std::uint8_t> PieceEncoder::Add(std::u16string_view text,
                                          std::vector<std::uint8_t>& buffer) {
  std::size_t size = 0;
  if (iconv_) {
    iconv_->ForgetFirstReplacement();
    addStart_ = iconv_->UnitsGiven() + (waitingHighSurrogate_ != 0 && !text.empty() ? 1 : 0);
  }
  if (waitingHighSurrogate_ != 0 && !text.empty()) {
    const char16_t pair[] = {waitingHighSurrogate_, text.front()};
    const bool completesPair = IsLowSurrogate(text.front());
    size = Convert(std::u16string_view(pair, completesPair ? 2 : 1), buffer, size);
    if (completesPair) text.remove_prefix(1);
    waitingHighSurrogate_ = 0;
  }
  if (!text.empty() && IsHighSurrogate(text.back())) {
    waitingHighSurrogate_ = text.back();
    text.remove_suffix(1);
  }
  size = Convert(text, buffer, size);
  return std::span(buffer).first(size);
}

std::span<std::uint8_t> PieceEncoder::Finish(std::vector<std::uint8_t>& buffer) {
  std::size_t size = 0;
  if (waitingHighSurrogate_ != 0) {
    size = Convert(std::u16string_view(&waitingHighSurrogate_, 1), buffer, size);
    waitingHighSurrogate_ = 0;
  }
  if (iconv_) size = iconv_->Finish(buffer, size);
  return std::span(buffer).first(size);
}

std::uint64_t PieceEncoder::CarriedReplacements() const {
  return iconv_ ? iconv_->Replacements() : 0;
}

std::ptrdiff_t PieceEncoder::FirstCarriedReplacement() const {
  if (!iconv_ || !iconv_->FirstReplacement()) return 0;
  return static_cast<std::ptrdiff_t>(*iconv_->FirstReplacement()) -
         static_cast<std::ptrdiff_t>(addStart_);
}

std::size_t PieceEncoder::Convert(std::u16string_view text, std::vector<std::uint8_t>& buffer,
                                  std::size_t at) {
  if (iconv_) return iconv_->Encode(text, buffer, at);
  const std::size_t most = isUtf8_ ? MostUtf8Bytes(text.size()) : tables_->MostBytes(text.size());
  if (buffer.size() < at + most) buffer.resize(at + most);
  if (isUtf8_) return at + Utf16ToUtf8(text, buffer.data() + at, most);
  return at + tables_->Encode(text, buffer.data() + at);
}

PieceDecoder::PieceDecoder(const CodePage& page)
    : isUtf8_(page.IsUtf8()), tables_(isUtf8_ ? nullptr : CodePageTables::For(page)) {
  if (!isUtf8_ && tables_ == nullptr) iconv_ = std::make_unique<IconvDecoder>(page);
}

PieceDecoder::PieceDecoder(PieceDecoder&&) noexcept = default;
PieceDecoder& PieceDecoder::operator=(PieceDecoder&&) noexcept = default;
PieceDecoder::~PieceDecoder() = default;

void PieceDecoder::Add(std::span<const std::uint8_t> bytes, std::u16string& text) {
  if (!cutOff_.empty()) {
    // The sequence cut off is completed from the start of this piece, without copying the rest
    // of it: no sequence that any code page leaves cut off is this long.
    constexpr std::size_t kLongestCutOff = 16;
    const std::size_t waiting = cutOff_.size();
    const std::size_t taken = std::min(kLongestCutOff, bytes.size());
    cutOff_.insert(cutOff_.end(), bytes.begin(),
                   bytes.begin() + static_cast<std::ptrdiff_t>(taken));
    const std::size_t read = DecodeUpToCutOff(cutOff_, text);
    if (read < waiting) {
      // Still cut off: this piece held too little to complete it, or a sequence is longer than
      // thought, when the rest of the piece joins it the slow way.
      cutOff_.erase(cutOff_.begin(), cutOff_.begin() + static_cast<std::ptrdiff_t>(read));
      cutOff_.resize(waiting - read);
      cutOff_.insert(cutOff_.end(), bytes.begin(), bytes.end());
      const std::size_t joinedRead = DecodeUpToCutOff(cutOff_, text);
      cutOff_.erase(cutOff_.begin(), cutOff_.begin() + static_cast<std::ptrdiff_t>(joinedRead));
      return;
    }
    bytes = bytes.subspan(read - waiting);
    cutOff_.clear();
  }
  const std::size_t read = DecodeUpToCutOff(bytes, text);
  cutOff_.assign(bytes.begin() + static_cast<std::ptrdiff_t>(read), bytes.end());
}

void PieceDecoder::Finish(std::u16string& text) {
  Finish(cutOff_, text);
  cutOff_.clear();
}

void PieceDecoder::Finish(std::span<const std::uint8_t> rest, std::u16string& text) {
  if (isUtf8_) {
    AppendUtf8AsUtf16(rest, text);
  } else if (tables_ != nullptr) {
    tables_->AppendDecoded(rest, text);
  } else {
    iconv_->Decode(rest, text, true);
    iconv_->Finish(text);
  }
}

std::uint64_t PieceDecoder::CarriedReplacements() const {
  return iconv_ ? iconv_->Replacements() : 0;
}

std::size_t PieceDecoder::FirstCarriedReplacement() const {
  return iconv_ ? iconv_->FirstReplacement().value_or(0) : 0;
}

std::size_t PieceDecoder::HeldBytes() { return iconv_ ? iconv_->HeldBytes() : 0; }

std::size_t PieceDecoder::DecodeUpToCutOff(std::span<const std::uint8_t> bytes,
                                           std::u16string& text) {
  std::size_t read = bytes.size();
  if (isUtf8_) {
    AppendUtf8AsUtf16(bytes, text, &read);
  } else if (tables_ != nullptr) {
    tables_->AppendDecoded(bytes, text, &read);
  } else {
    read = iconv_->Decode(bytes, text, false);
  }
  return read;
}

}  // namespace platform
