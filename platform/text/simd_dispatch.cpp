#include "simd_dispatch.h"

#include <atomic>

namespace platform {
namespace {

bool ProcessorHasAvx2() {
#if defined(__x86_64__) || defined(__i386__)
  return __builtin_cpu_supports("avx2");
#else
  return false;
#endif
}

std::atomic<bool>& Avx2Enabled() {
  static std::atomic<bool> enabled{ProcessorHasAvx2()};
  return enabled;
}

}  // namespace

bool UseAvx2() { return Avx2Enabled().load(std::memory_order_relaxed); }

void SetAvx2Enabled(bool enabled) {
  Avx2Enabled().store(enabled && ProcessorHasAvx2(), std::memory_order_relaxed);
}

}  // namespace platform
