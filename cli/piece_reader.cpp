// SPDX-FileCopyrightText: 2026 The scramble64 developers
// SPDX-License-Identifier: MIT
#include "piece_reader.h"

#include <algorithm>

namespace cli {

PieceReader::PieceReader(std::vector<InputFile>& inputs, std::size_t pieceSize) : inputs_(inputs) {
  const bool allFiles = std::all_of(inputs_.begin(), inputs_.end(),
                                    [](const InputFile& input) { return input.IsRegularFile(); });
  if (!allFiles) {
    buffers_.emplace_back(pieceSize);
    return;
  }
  buffers_.assign(kPiecesAhead, std::vector<std::uint8_t>(pieceSize));
  sizes_.assign(kPiecesAhead, 0);
  thread_ = std::thread(&PieceReader::ReadAhead, this);
}

PieceReader::~PieceReader() {
  if (!thread_.joinable()) return;
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  thread_.join();
}

std::span<const std::uint8_t> PieceReader::Next() {
  if (!thread_.joinable()) return ReadDirectly();
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return filled_ > handed_ || finished_; });
  if (filled_ == handed_) {
    if (error_) std::rethrow_exception(error_);
    return {};
  }
  // Taking this piece gives back the one handed out before it.
  const std::size_t slot = handed_++ % kPiecesAhead;
  lock.unlock();
  changed_.notify_all();
  return std::span(buffers_[slot]).first(sizes_[slot]);
}

std::span<const std::uint8_t> PieceReader::ReadDirectly() {
  for (; current_ < inputs_.size(); ++current_) {
    if (const std::size_t count = inputs_[current_].Read(buffers_.front())) {
      return std::span(buffers_.front()).first(count);
    }
  }
  return {};
}

void PieceReader::ReadAhead() {
  try {
    for (; current_ < inputs_.size(); ++current_) {
      while (true) {
        std::unique_lock lock(mutex_);
        // The piece handed out last is still in use; every other slot may be filled.
        changed_.wait(lock, [this] { return stopping_ || filled_ + 1 < handed_ + kPiecesAhead; });
        if (stopping_) return;
        const std::size_t slot = filled_ % kPiecesAhead;
        lock.unlock();
        const std::size_t count = inputs_[current_].Read(buffers_[slot]);
        if (count == 0) break;
        lock.lock();
        sizes_[slot] = count;
        ++filled_;
        lock.unlock();
        changed_.notify_all();
      }
    }
  } catch (...) {
    const std::lock_guard lock(mutex_);
    error_ = std::current_exception();
  }
  {
    const std::lock_guard lock(mutex_);
    finished_ = true;
  }
  changed_.notify_all();
}

}  // namespace cli
