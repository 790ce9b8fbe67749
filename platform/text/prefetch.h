#pragma once

#include <cstddef>

namespace platform {

// Asks for memory that will be read next into the cache while the current work goes on. A
// long text read block by block otherwise waits on memory at the start of every 4 KiB page,
// where the processor's own prefetching stops: the conversions fast enough to feel it wait there
// for much of their time.
inline void PrefetchForReading(const void* data, std::size_t size) {
  constexpr std::size_t kCacheLine = 64;
  const auto* bytes = static_cast<const char*>(data);
  for (std::size_t offset = 0; offset < size; offset += kCacheLine) {
    __builtin_prefetch(bytes + offset, 0, 1);
  }
}

}  // namespace platform
