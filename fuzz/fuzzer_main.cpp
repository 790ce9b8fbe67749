// SPDX-FileCopyrightText: 2026 The scramble64 developers
// SPDX-License-Identifier: MIT
// The entry points libFuzzer calls, the same for every fuzzer: each fuzzer's own file defines
// fuzzing::CheckOneInput.
#include "fuzz_input.h"
#include "kernel_sets.h"

// Every accepted code page is opened once to list them, which takes seconds: before the first
// input, whose time limit it would otherwise use up on a busy machine.
extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  fuzzing::AcceptedCodePages();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return fuzzing::WithEachKernelSet([&] { fuzzing::CheckOneInput(data, size); });
}
