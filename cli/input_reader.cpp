// SPDX-FileCopyrightText: 2026 The scramble64 developers
// SPDX-License-Identifier: MIT
#include "input_reader.h"

#include <algorithm>

namespace cli {

namespace {

bool AllRegularFiles(const std::vector<InputFile>& inputs) {
  return std::all_of(inputs.begin(), inputs.end(),
                     [](const InputFile& input) { return input.IsRegularFile(); });
}

}  // namespace

InputReader::InputReader(std::vector<InputFile>& inputs, std::size_t pieceSize)
    : inputs_(inputs),
      pieceSize_(pieceSize),
      memory_(pieceSize * (AllRegularFiles(inputs) ? kPiecesAhead : 1)) {
  if (!AllRegularFiles(inputs_)) return;
  sizes_.assign(kPiecesAhead, 0);
  finished_ = inputs_.empty();
  thread_ = std::thread(&InputReader::ReadAhead, this);
}

InputReader::~InputReader() {
  if (!thread_.joinable()) return;
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  slotsFree_.notify_one();
  thread_.join();
}

std::span<const std::uint8_t> InputReader::Next() {
  if (!thread_.joinable()) return ReadDirectly();
  std::unique_lock lock(mutex_);
  while (filled_ == handed_ && !finished_) {
    if (reading_) {
      converterWaits_ = true;
      pieceRead_.wait(lock);
      converterWaits_ = false;
    } else {
      reading_ = true;
      ReadOnePiece(lock);
    }
  }
  if (filled_ == handed_) {
    if (error_) std::rethrow_exception(error_);
    return {};
  }
  // Taking this piece gives back the one handed out before it.
  const std::size_t slot = handed_++ % kPiecesAhead;
  const bool wake = readingThreadWaits_ && ReadingThreadMayGo();
  lock.unlock();
  if (wake) slotsFree_.notify_one();
  return Buffer(slot).first(sizes_[slot]);
}

std::span<const std::uint8_t> InputReader::ReadDirectly() {
  for (; current_ < inputs_.size(); ++current_) {
    if (const std::size_t count = inputs_[current_].Read(Buffer(0))) return Buffer(0).first(count);
  }
  return {};
}

std::span<std::uint8_t> InputReader::Buffer(std::size_t slot) {
  return {memory_.Data() + slot * pieceSize_, pieceSize_};
}

// The piece handed out last is still in use; every other slot may be filled.
std::size_t InputReader::FreeSlots() const { return kPiecesAhead - 1 - (filled_ - handed_); }

bool InputReader::ReadingThreadMayGo() const {
  return stopping_ || finished_ || (!reading_ && FreeSlots() >= kFreeToResume);
}

void InputReader::ReadOnePiece(std::unique_lock<std::mutex>& lock) {
  const std::size_t slot = filled_ % kPiecesAhead;
  lock.unlock();
  std::size_t count = 0;
  std::exception_ptr error;
  try {
    // Inputs that end are passed over, so that a piece is never empty.
    while (current_ < inputs_.size() && (count = inputs_[current_].Read(Buffer(slot))) == 0) {
      ++current_;
    }
  } catch (...) {
    error = std::current_exception();
  }
  lock.lock();
  reading_ = false;
  if (count != 0) {
    sizes_[slot] = count;
    ++filled_;
  } else {
    error_ = error;
    finished_ = true;
  }
}

void InputReader::ReadAhead() {
  std::unique_lock lock(mutex_);
  while (true) {
    if (!ReadingThreadMayGo()) {
      readingThreadWaits_ = true;
      slotsFree_.wait(lock, [this] { return ReadingThreadMayGo(); });
      readingThreadWaits_ = false;
    }
    // Reads on until every slot is filled, then waits for half of them to be free.
    while (!stopping_ && !finished_ && !reading_ && FreeSlots() != 0) {
      reading_ = true;
      ReadOnePiece(lock);
      if (converterWaits_) pieceRead_.notify_one();
    }
    if (stopping_ || finished_) {
      if (converterWaits_) pieceRead_.notify_one();
      return;
    }
  }
}

}  // namespace cli
