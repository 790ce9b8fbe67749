#pragma once

#include <cstddef>

// What every AVX2 kernel shares. The kernels are compiled for AVX2 function by function, so the
// rest of the program keeps to the baseline and runs on any x86-64 processor.
#define SCRAMBLE64_AVX2 __attribute__((target("avx2")))

namespace platform::avx2 {

// How far a kernel got: into its input and into its output, each counted in its own elements
// (units, bytes or characters).
struct Progress {
  std::size_t read;
  std::size_t written;
};

}  // namespace platform::avx2
