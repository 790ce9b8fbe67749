// SPDX-FileCopyrightText: 2026 The scramble64 developers
// SPDX-License-Identifier: MIT
#pragma once

#include <cstdlib>

#include "platform/text/kernels/kernel_set.h"

namespace fuzzing {

// Runs `check` with each kernel set this processor runs in turn, then puts the chosen one back.
template <typename Check>
int WithEachKernelSet(Check check) {
  for (const platform::KernelSet* set : platform::KernelSetsHere()) {
    platform::UseKernelSet(*set);
    check();
  }
  platform::UseKernelSet(platform::ChosenKernelSet());
  return 0;
}

// Stops the run where `compute` gives another result with the set in use than with the portable
// one.
template <typename Compute>
void ExpectSameAsPortableSet(Compute compute) {
  const platform::KernelSet& inUse = platform::Kernels();
  const auto result = compute();
  platform::UseKernelSet(*platform::KernelSetsHere().front());
  const bool same = compute() == result;
  platform::UseKernelSet(inUse);
  if (!same) std::abort();
}

}  // namespace fuzzing
