// SPDX-FileCopyrightText: 2026 The scramble64 developers
// SPDX-License-Identifier: MIT
#include "code_page_conversion.h"

#include "bytes_across_cut.h"
#include "utf16.h"

namespace platform {

std::vector<std::uint8_t> WideCharToMultiByte(const CodePage& page, std::u16string_view text) {
  return CodePageRoute::For(page).Encode(text);
}

std::u16string MultiByteToWideChar(const CodePage& page, std::span<const std::uint8_t> bytes) {
  return CodePageRoute::For(page).Decode(bytes);
}

bool ConvertsUnitByUnit(const CodePage& page) {
  return CodePageRoute::For(page).ConvertsUnitByUnit();
}

PieceEncoder::PieceEncoder(const CodePage& page) : PieceEncoder(CodePageRoute::For(page)) {}
PieceEncoder::PieceEncoder(const CodePageRoute& route) : encoder_(route.NewEncoder()) {}
PieceEncoder::PieceEncoder(PieceEncoder&&) noexcept = default;
PieceEncoder& PieceEncoder::operator=(PieceEncoder&&) noexcept = default;
PieceEncoder::~PieceEncoder() = default;

std::span<std::uint8_t> PieceEncoder::Add(std::u16string_view text,
                                          std::vector<std::uint8_t>& buffer) {
  std::size_t size = 0;
  const bool waited = waitingHighSurrogate_ != 0 && !text.empty();
  encoder_->Begin(waited ? 1 : 0);
  if (waited) {
    const char16_t pair[] = {waitingHighSurrogate_, text.front()};
    const bool completesPair = IsLowSurrogate(text.front());
    size = encoder_->Encode(std::u16string_view(pair, completesPair ? 2 : 1), buffer, size);
    if (completesPair) text.remove_prefix(1);
    waitingHighSurrogate_ = 0;
  }
  if (!text.empty() && IsHighSurrogate(text.back())) {
    waitingHighSurrogate_ = text.back();
    text.remove_suffix(1);
  }
  size = encoder_->Encode(text, buffer, size);
  return std::span(buffer).first(size);
}

std::span<std::uint8_t> PieceEncoder::Finish(std::vector<std::uint8_t>& buffer) {
  std::size_t size = 0;
  if (waitingHighSurrogate_ != 0) {
    size = encoder_->Encode(std::u16string_view(&waitingHighSurrogate_, 1), buffer, size);
    waitingHighSurrogate_ = 0;
  }
  size = encoder_->Finish(buffer, size);
  return std::span(buffer).first(size);
}

PieceDecoder::PieceDecoder(const CodePage& page) : PieceDecoder(CodePageRoute::For(page)) {}
PieceDecoder::PieceDecoder(const CodePageRoute& route) : decoder_(route.NewDecoder()) {}
PieceDecoder::PieceDecoder(PieceDecoder&&) noexcept = default;
PieceDecoder& PieceDecoder::operator=(PieceDecoder&&) noexcept = default;
PieceDecoder::~PieceDecoder() = default;

void PieceDecoder::Add(std::span<const std::uint8_t> bytes, std::u16string& text) {
  if (!cutOff_.empty()) {
    const std::size_t waiting = cutOff_.size();
    const BytesAcrossCut across(cutOff_, bytes);
    const std::size_t read = DecodeUpToCutOff(across.Bytes(), text);
    if (read < waiting) {
      // Still cut off: this piece held too little to complete it, or a sequence is longer than
      // thought, when the rest of the piece joins it the slow way.
      cutOff_.erase(cutOff_.begin(), cutOff_.begin() + static_cast<std::ptrdiff_t>(read));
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
  decoder_->Decode(rest, text, true);
}

std::size_t PieceDecoder::DecodeUpToCutOff(std::span<const std::uint8_t> bytes,
                                           std::u16string& text) {
  return decoder_->Decode(bytes, text, false);
}

}  // namespace platform
