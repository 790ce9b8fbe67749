# SPDX-FileCopyrightText: 2026 The scramble64 developers
# SPDX-License-Identifier: MIT
# Cross-builds for 64-bit ARM Linux with Debian's cross compiler, and runs what it built (test
# discovery, the tests) under qemu-user.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(SCRAMBLE64_AARCH64_SYSROOT /usr/aarch64-linux-gnu)
set(CMAKE_FIND_ROOT_PATH ${SCRAMBLE64_AARCH64_SYSROOT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# What the programs run on: a root that scripts/arm64-runtime made, with glibc's converter modules
# for iconv; without one, the cross compiler's own libraries, on which every iconv conversion
# fails to open.
set(SCRAMBLE64_AARCH64_RUNTIME ${SCRAMBLE64_AARCH64_SYSROOT} CACHE PATH
  "Root of the arm64 C library and C++ runtime that qemu-user runs the programs on")
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64 -L ${SCRAMBLE64_AARCH64_RUNTIME})
