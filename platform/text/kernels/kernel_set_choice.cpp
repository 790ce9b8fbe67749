// SPDX-FileCopyrightText: 2026 The scramble64 developers
// SPDX-License-Identifier: MIT
// Apart from the kernel sets themselves, so that a program that never chooses (the window) links
// nothing that reads the variable.
#include "kernel_set_choice.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "kernel_set.h"

namespace platform {

bool ChooseKernelSetFromEnvironment() {
  const char* const wanted = std::getenv(kKernelSetVariable);
  if (wanted == nullptr || *wanted == '\0') return true;
  if (ChooseKernelSet(wanted)) return true;
  // Said, so that a comparison does not go on unawares with another set.
  const KernelSet& fastest = ChosenKernelSet();
  // Named as the running program, since the tool, the tests and the benchmarks all say it.
  std::fprintf(stderr, "%s: %s=%s is not a kernel set this processor runs; using %.*s\n",
               program_invocation_short_name, kKernelSetVariable, wanted,
               static_cast<int>(fastest.name.size()), fastest.name.data());
  return false;
}

}  // namespace platform
