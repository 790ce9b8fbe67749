// SPDX-FileCopyrightText: 2026 The scramble64 developers
// SPDX-License-Identifier: MIT
#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "kernel_set.h"
#include "portable/portable_set.h"
#if defined(__x86_64__)
#include "avx2/avx2_kernels.h"
#include "avx512/avx512_kernels.h"
#endif

namespace platform {
namespace {

// From the slowest to the fastest.
constexpr std::array kAllSets = {
    &kernels::portable::kSet,
#if defined(__x86_64__)
    &kernels::avx2::kSet,
    &kernels::avx512::kSet,
#endif
};

const std::vector<const KernelSet*>& SetsHere() {
  static const std::vector<const KernelSet*> sets = [] {
    std::vector<const KernelSet*> here;
    std::copy_if(kAllSets.begin(), kAllSets.end(), std::back_inserter(here),
                 [](const KernelSet* set) { return set->runsHere(); });
    return here;
  }();
  return sets;
}

const KernelSet& Choose() {
  const auto& here = SetsHere();
  const char* const wanted = std::getenv("SCRAMBLE64_KERNELS");
  if (wanted == nullptr || *wanted == '\0') return *here.back();
  const auto named = std::find_if(here.begin(), here.end(), [&](const KernelSet* set) {
    return set->name == std::string_view(wanted);
  });
  if (named != here.end()) return **named;
  // Said once, so that a comparison does not go on unawares with another set.
  std::fprintf(
      stderr,
      "scramble64: SCRAMBLE64_KERNELS=%s is not a kernel set this processor runs; using %.*s\n",
      wanted, static_cast<int>(here.back()->name.size()), here.back()->name.data());
  return *here.back();
}

std::atomic<const KernelSet*>& InUse() {
  static std::atomic<const KernelSet*> set{&ChosenKernelSet()};
  return set;
}

}  // namespace

const KernelSet& ChosenKernelSet() {
  static const KernelSet& chosen = Choose();
  return chosen;
}

const KernelSet& Kernels() { return *InUse().load(std::memory_order_relaxed); }

std::span<const KernelSet* const> KernelSetsHere() { return SetsHere(); }

void UseKernelSet(const KernelSet& set) { InUse().store(&set, std::memory_order_relaxed); }

}  // namespace platform
