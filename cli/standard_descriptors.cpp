// SPDX-FileCopyrightText: 2026 The scramble64 developers
// SPDX-License-Identifier: MIT
#include "standard_descriptors.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>

namespace cli {
namespace {

// In ascending order: those below the one found closed are open by then, so that the lowest free
// number, which open() gives, is that one.
constexpr std::array kStandardDescriptors{STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO};

// The access mode of an open descriptor; -1 for one closed, or one that only names a file.
int AccessMode(int descriptor) {
  const int flags = fcntl(descriptor, F_GETFL);
  if (flags == -1 || (flags & O_PATH) != 0) return -1;
  return flags & O_ACCMODE;
}

}  // namespace

bool FillClosedStandardDescriptors() {
  return std::ranges::all_of(kStandardDescriptors, [](int descriptor) {
    if (fcntl(descriptor, F_GETFD) != -1 || errno != EBADF) return true;
    const int opened = open("/dev/null", descriptor == STDIN_FILENO ? O_WRONLY : O_RDONLY);
    if (opened == descriptor) return true;
    if (opened != -1) close(opened);
    return false;
  });
}

bool IsReadable(int descriptor) {
  const int mode = AccessMode(descriptor);
  return mode == O_RDONLY || mode == O_RDWR;
}

bool IsWritable(int descriptor) {
  const int mode = AccessMode(descriptor);
  return mode == O_WRONLY || mode == O_RDWR;
}

}  // namespace cli
