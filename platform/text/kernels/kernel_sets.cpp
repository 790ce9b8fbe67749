// SPDX-FileCopyrightText: 2026 The scramble64 developers
// SPDX-License-Identifier: MIT
#include <algorithm>
#include <atomic>
#include <string_view>
#include <vector>

#include "kernel_set.h"
#include "kernels/kernel_set_list.h"

namespace platform {
namespace {

const std::vector<const KernelSet*>& SetsHere() {
  static const std::vector<const KernelSet*> sets = [] {
    std::vector<const KernelSet*> here;
    std::copy_if(kernels::kAllSets.begin(), kernels::kAllSets.end(), std::back_inserter(here),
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
