// SPDX-FileCopyrightText: 2026 The scramble64 developers
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/text/kernels/kernel_set_choice.h"

namespace {

// A run with the kernel set variable set is meant for that set: where this processor does not
// run it, every test is skipped rather than passed with another set.
class NamedKernelSetRunsHere : public testing::Environment {
 public:
  void SetUp() override {
    if (!platform::ChooseKernelSetFromEnvironment()) {
      GTEST_SKIP() << "this processor does not run the kernel set "
                   << std::getenv(platform::kKernelSetVariable);
    }
  }
};

[[maybe_unused]] testing::Environment* const kNamedKernelSetRunsHere =
    testing::AddGlobalTestEnvironment(new NamedKernelSetRunsHere);

}  // namespace
