// SPDX-FileCopyrightText: 2026 The scramble64 developers
// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>

namespace cli {

// Memory for the pieces read, left uncleared, in huge pages where the system offers them on
// request: the reads then fault in one page instead of one for every 4 KiB, which costs much on
// a virtual machine.
class PieceMemory {
 public:
  explicit PieceMemory(std::size_t size);
  PieceMemory(const PieceMemory&) = delete;
  PieceMemory& operator=(const PieceMemory&) = delete;
  ~PieceMemory();

  std::uint8_t* Data() const { return data_; }

 private:
  std::uint8_t* data_ = nullptr;
  std::size_t size_;
};

}  // namespace cli
