// SPDX-FileCopyrightText: 2026 The scramble64 developers
// SPDX-License-Identifier: MIT
#pragma once

namespace cli {

// A program started with standard input, output or error closed would give the number to the
// next file it opens, and then read that file as standard input or write into it as standard
// output or error. Each closed one is opened on /dev/null instead, in the direction that fails
// every use: write only for standard input, read only for standard output and error, so that it
// still behaves as closed. False where /dev/null cannot be opened.
bool FillClosedStandardDescriptors();

// Whether reading or writing `descriptor` can succeed: false for one closed or opened the other
// way only.
bool IsReadable(int descriptor);
bool IsWritable(int descriptor);

}  // namespace cli
