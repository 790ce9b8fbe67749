# SPDX-FileCopyrightText: 2026 The scramble64 developers
# SPDX-License-Identifier: MIT
#
# Read by cpack for every package it makes; only a source package lists folders to pack.
if(CPACK_INSTALLED_DIRECTORIES)
  message(FATAL_ERROR "The source release is made from a tag by `scripts/release tarball`")
endif()
