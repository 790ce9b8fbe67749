// SPDX-FileCopyrightText: 2026 The scramble64 developers
// SPDX-License-Identifier: MIT
#pragma once

#include <stdexcept>
#include <string>

namespace platform {

// Root of the failures the platform layer raises; the message is UTF-8 and is what the user sees.
class Exception : public std::runtime_error {
 public:
  explicit Exception(const std::string& message) : std::runtime_error(message) {}
};

class EEncodingError : public Exception {
 public:
  using Exception::Exception;
};

}  // namespace platform
