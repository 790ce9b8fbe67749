#pragma once

namespace platform {

// Whether the AVX2 kernels may run: the processor has AVX2 and they have not been turned off.
bool UseAvx2();

// Turns the AVX2 kernels off or back on, so tests and fuzz targets can hold them against the
// portable code on the same input.
void SetAvx2Enabled(bool enabled);

}  // namespace platform
