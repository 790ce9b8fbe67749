// SPDX-FileCopyrightText: 2026 The scramble64 developers
// SPDX-License-Identifier: MIT
#pragma once

#include <condition_variable>
#include <cstdint>
#include <exception>
#include <mutex>
#include <span>
#include <thread>
#include <vector>

#include "files.h"
#include "piece_memory.h"

namespace cli {

// The inputs one after the other, in pieces of at most `pieceSize` bytes. When every input is a
// regular file, a thread of its own reads a few pieces ahead, so that copying the file from the
// kernel and converting it go on at once on two cores. Whichever thread finds the next piece
// unread and nobody reading reads it: on a machine whose other core is busy, the converting
// thread does not wait for the reading thread to get a turn. Pipes and terminals are read only
// as the pieces are asked for: a read from them may wait for ever, and the program must be able
// to stop.
class InputReader {
 public:
  InputReader(std::vector<InputFile>& inputs, std::size_t pieceSize);
  InputReader(const InputReader&) = delete;
  InputReader& operator=(const InputReader&) = delete;
  ~InputReader();

  // The next piece, valid until the next call; empty at the end of the last input. A read error
  // is raised here, in its turn after the pieces read before it.
  std::span<const std::uint8_t> Next();

 private:
  static constexpr std::size_t kPiecesAhead = 8;
  // The reading thread, once it has filled every slot, waits until this many are free again, so
  // that it is woken once for a run of pieces rather than once for each.
  static constexpr std::size_t kFreeToResume = kPiecesAhead / 2;

  std::span<std::uint8_t> Buffer(std::size_t slot);
  std::span<const std::uint8_t> ReadDirectly();
  void ReadAhead();
  std::size_t FreeSlots() const;
  bool ReadingThreadMayGo() const;
  // Reads the next piece into its slot, with `lock` released meanwhile; the caller holds the
  // right to read.
  void ReadOnePiece(std::unique_lock<std::mutex>& lock);

  std::vector<InputFile>& inputs_;
  std::size_t current_ = 0;  // the input being read, changed only by the thread reading
  std::size_t pieceSize_;
  PieceMemory memory_;  // a slot of pieceSize_ bytes for each piece read ahead, or one
  std::vector<std::size_t> sizes_;

  std::mutex mutex_;
  std::condition_variable pieceRead_;  // the converting thread waits on it
  std::condition_variable slotsFree_;  // the reading thread waits on it
  std::size_t filled_ = 0;             // pieces read, in all
  std::size_t handed_ = 0;             // pieces handed out
  bool reading_ = false;               // a thread is reading into slot filled_
  bool readingThreadWaits_ = false;
  bool converterWaits_ = false;
  bool finished_ = false;
  bool stopping_ = false;
  std::exception_ptr error_;
  std::thread thread_;
};

}  // namespace cli
