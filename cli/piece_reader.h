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

namespace cli {

// The inputs one after the other, in pieces of at most `pieceSize` bytes. When every input is a
// regular file, a thread of its own reads a few pieces ahead, so that copying the file from the
// kernel and converting it go on at once on two cores. Pipes and terminals are read as the pieces
// are asked for: a read from them may wait for ever, and the program must be able to stop.
class PieceReader {
 public:
  PieceReader(std::vector<InputFile>& inputs, std::size_t pieceSize);
  PieceReader(const PieceReader&) = delete;
  PieceReader& operator=(const PieceReader&) = delete;
  ~PieceReader();

  // The next piece, valid until the next call; empty at the end of the last input. A read error
  // is raised here, in its turn after the pieces read before it.
  std::span<const std::uint8_t> Next();

 private:
  static constexpr std::size_t kPiecesAhead = 8;

  std::span<const std::uint8_t> ReadDirectly();
  void ReadAhead();

  std::vector<InputFile>& inputs_;
  std::size_t current_ = 0;  // the input being read
  std::vector<std::vector<std::uint8_t>> buffers_;
  std::vector<std::size_t> sizes_;

  std::mutex mutex_;
  std::condition_variable changed_;
  std::size_t filled_ = 0;  // pieces read, in all
  std::size_t handed_ = 0;  // pieces handed out
  bool finished_ = false;
  bool stopping_ = false;
  std::exception_ptr error_;
  std::thread thread_;
};

}  // namespace cli
