// SPDX-FileCopyrightText: 2026 The scramble64 developers
// SPDX-License-Identifier: MIT
#pragma once

namespace platform {

// The environment variable that lets a user of the command-line tool, the tests or the benchmarks
// compare kernel sets by forcing one.
inline constexpr const char* kKernelSetVariable = "SCRAMBLE64_KERNELS";

// Chooses the kernel set the environment variable names, for the mains of the programs above
// only: the window reads no environment variable of its own. Where the variable names a set this
// processor does not run, says so on standard error, keeps the fastest and returns false; where
// it is unset or empty, keeps the fastest and returns true.
bool ChooseKernelSetFromEnvironment();

}  // namespace platform
