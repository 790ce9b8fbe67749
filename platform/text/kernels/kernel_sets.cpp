// SPDX-FileCopyrightText: 2026 The scramble64 developers
// SPDX-License-Identifier: MIT
#include <algorithm>
#include <array>
#include <atomic>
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

std::atomic<const KernelSet*>& Chosen() {
  static std::atomic<const KernelSet*> set{SetsHere().back()};
  return set;
}

std::atomic<const KernelSet*>& InUse() {
  static std::atomic<const KernelSet*> set{&ChosenKernelSet()};
  return set;
}

}  // namespace

const KernelSet& ChosenKernelSet() { return *Chosen().load(std::memory_order_relaxed); }

bool ChooseKernelSet(std::string_view name) {
  const auto& here = SetsHere();
  const auto named = std::find_if(here.begin(), here.end(),
                                  [&](const KernelSet* set) { return set->name == name; });
  if (named == here.end()) return false;
  Chosen().store(*named, std::memory_order_relaxed);
  UseKernelSet(**named);
  return true;
}

const KernelSet& Kernels() { return *InUse().load(std::memory_order_relaxed); }

std::span<const KernelSet* const> KernelSetsHere() { return SetsHere(); }

void UseKernelSet(const KernelSet& set) { InUse().store(&set, std::memory_order_relaxed); }

}  // namespace platform
