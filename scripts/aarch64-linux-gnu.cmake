# SPDX-FileCopyrightText: 2026 The scramble64 developers
# SPDX-License-Identifier: MIT
# Cross-builds for 64-bit ARM Linux with Debian's cross compiler, and runs what it built (test
# discovery, the tests) under qemu-user.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
# Debian's cross compiler, unless another was given (clang, with aarch64-linux-gnu as its target).
if(NOT CMAKE_CXX_COMPILER)
  set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
  set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
endif()
set(SCRAMBLE64_AARCH64_SYSROOT /usr/aarch64-linux-gnu)
# What the programs run on: a root that scripts/arm64-runtime made, with glibc's converter modules
# for iconv and Qt; without one, the cross compiler's own libraries, on which every iconv
# conversion fails to open and nothing of Qt is found.
set(SCRAMBLE64_AARCH64_RUNTIME ${SCRAMBLE64_AARCH64_SYSROOT} CACHE PATH
  "Root of the arm64 C library, C++ runtime and Qt that the programs are built for and run on")
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64 -L ${SCRAMBLE64_AARCH64_RUNTIME})

if(EXISTS ${SCRAMBLE64_AARCH64_RUNTIME}/usr/lib/aarch64-linux-gnu/cmake/Qt6)
  # A Debian root: the compiler finds its libraries' headers and the linker the libraries those
  # need in turn; the cross compiler's own C and C++ headers still come first.
  set(CMAKE_SYSROOT ${SCRAMBLE64_AARCH64_RUNTIME})
  set(CMAKE_FIND_ROOT_PATH ${SCRAMBLE64_AARCH64_RUNTIME})
  # Qt's build tools (moc, uic, rcc) are the system's own, for this machine, not the arm64 ones
  # that came into the root with Qt's development files.
  set(QT_HOST_PATH /usr)
  set(QT_HOST_PATH_CMAKE_DIR /usr/lib/${CMAKE_HOST_SYSTEM_PROCESSOR}-linux-gnu/cmake)
  set(Qt6HostInfo_DIR ${QT_HOST_PATH_CMAKE_DIR}/Qt6HostInfo)
  set(ENV{PKG_CONFIG_SYSROOT_DIR} ${SCRAMBLE64_AARCH64_RUNTIME})
  set(ENV{PKG_CONFIG_LIBDIR}
    "${SCRAMBLE64_AARCH64_RUNTIME}/usr/lib/aarch64-linux-gnu/pkgconfig:${SCRAMBLE64_AARCH64_RUNTIME}/usr/share/pkgconfig")
else()
  set(CMAKE_FIND_ROOT_PATH ${SCRAMBLE64_AARCH64_SYSROOT})
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
