#pragma once

#include <cstddef>

namespace platform {

// Asks the kernel to back a large buffer that is about to be filled with huge pages where it
// can: a fresh result of tens of megabytes otherwise spends as long in page faults, one for each
// 4 KiB, as in being written. Only a hint; small buffers and kernels that decline are left as
// they are.
void PreferHugePages(void* data, std::size_t size);

}  // namespace platform
