// SPDX-FileCopyrightText: 2026 The scramble64 developers
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cstdlib>
#include <string_view>

#include "platform/text/kernels/kernel_set.h"

namespace {

// A run with SCRAMBLE64_KERNELS set is meant for that set: where this processor does not run it,
// every test is skipped rather than passed with another set.
class NamedKernelSetRunsHere : public testing::Environment {
 public:
  void SetUp() override {
    const char* const wanted = std::getenv("SCRAMBLE64_KERNELS");
    if (wanted == nullptr || *wanted == '\0') return;
    if (platform::ChosenKernelSet().name != std::string_view(wanted)) {
      GTEST_SKIP() << "this processor does not run the kernel set " << wanted;
    }
  }
};

[[maybe_unused]] testing::Environment* const kNamedKernelSetRunsHere =
    testing::AddGlobalTestEnvironment(new NamedKernelSetRunsHere);

}  // namespace
