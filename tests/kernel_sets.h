// SPDX-FileCopyrightText: 2026 The scramble64 developers
// SPDX-License-Identifier: MIT
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/text/kernels/kernel_set.h"

namespace testing_support {

inline std::vector<const platform::KernelSet*> KernelSetsHere() {
  const auto sets = platform::KernelSetsHere();
  return {sets.begin(), sets.end()};
}

// The sets to hold against the portable one, which comes first.
inline std::vector<const platform::KernelSet*> VectorKernelSetsHere() {
  const auto sets = platform::KernelSetsHere();
  return {sets.begin() + 1, sets.end()};
}

inline std::string KernelSetName(const testing::TestParamInfo<const platform::KernelSet*>& info) {
  return std::string(info.param->name);
}

// A suite whose tests run once with each kernel set they are given.
class WithKernelSet : public testing::TestWithParam<const platform::KernelSet*> {
 protected:
  void SetUp() override { UseSetUnderTest(); }
  void TearDown() override { platform::UseKernelSet(platform::ChosenKernelSet()); }

  void UseSetUnderTest() const { platform::UseKernelSet(*GetParam()); }
  static void UsePortableSet() { platform::UseKernelSet(*platform::KernelSetsHere().front()); }

  // What `function` gives with the portable set, and with the set under test.
  template <typename Result, typename Function>
  std::pair<Result, Result> BothWays(Function function) const {
    UsePortableSet();
    Result portable = function();
    UseSetUnderTest();
    return {std::move(portable), function()};
  }
};

}  // namespace testing_support

// Runs the tests of `suite` with every set this processor runs, or with every vector set.
#define SCRAMBLE64_WITH_EACH_KERNEL_SET(suite)                                                   \
  INSTANTIATE_TEST_SUITE_P(Kernels, suite, testing::ValuesIn(testing_support::KernelSetsHere()), \
                           testing_support::KernelSetName)
#define SCRAMBLE64_WITH_EACH_VECTOR_KERNEL_SET(suite)                                  \
  GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(suite);                                \
  INSTANTIATE_TEST_SUITE_P(Kernels, suite,                                             \
                           testing::ValuesIn(testing_support::VectorKernelSetsHere()), \
                           testing_support::KernelSetName)
