// SPDX-FileCopyrightText: 2026 The scramble64 developers
// SPDX-License-Identifier: MIT
#pragma once

#include "platform/text/kernels/kernel_set.h"

namespace platform::kernels::portable {

// Kernels that take nothing, so the plain loops do all the work: for any processor.
extern const KernelSet kSet;

}  // namespace platform::kernels::portable
