# SPDX-FileCopyrightText: 2026 The scramble64 developers
# SPDX-License-Identifier: MIT
#
# Debian's name for the processor the build is for, which names the package, and the flags a
# Debian package build compiles and links with. The package's build and the builds the tests run
# take the flags from here alike, so that what is tested is compiled as what is shipped, and a
# compiler cache serves the package's build from the tests' build.
option(SCRAMBLE64_DEBIAN_FLAGS
  "Compile and link with the flags of a Debian package build, every hardening feature included" OFF)

# Nothing here asks dpkg unless a Debian package or Debian's flags are wanted, or the developers'
# tests, which check the package where dpkg is installed and skip it where not.
set(need_arch OFF)
if(SCRAMBLE64_DEBIAN_PACKAGE OR SCRAMBLE64_DEBIAN_FLAGS)
  set(need_arch ON)
endif()
if(need_arch OR (SCRAMBLE64_DEVELOPER_TESTS AND SCRAMBLE64_BUILD_UI))
  if(CMAKE_CROSSCOMPILING)
    set(ask_arch dpkg-architecture -qDEB_HOST_ARCH -t ${CMAKE_LIBRARY_ARCHITECTURE})
  else()
    set(ask_arch dpkg --print-architecture)
  endif()
  set(package_arch "")
  execute_process(COMMAND ${ask_arch} OUTPUT_VARIABLE package_arch
    OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE asked)
  if(NOT asked EQUAL 0 AND need_arch)
    message(FATAL_ERROR "`${ask_arch}` failed: the Debian package and Debian's flags need dpkg")
  endif()
  set(SCRAMBLE64_PACKAGE_ARCH ${package_arch} CACHE INTERNAL "Debian architecture of the package")
endif()

if(SCRAMBLE64_DEBIAN_FLAGS)
  find_program(SCRAMBLE64_DPKG_BUILDFLAGS dpkg-buildflags REQUIRED)
  # Bind-now too. The prefix map dpkg-buildflags writes is the folder it is asked in, the top of
  # the tree, as in a package build.
  set(ask_flags ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
    DEB_HOST_ARCH=${SCRAMBLE64_PACKAGE_ARCH} ${SCRAMBLE64_DPKG_BUILDFLAGS} --get)
  foreach(kind CXXFLAGS CPPFLAGS LDFLAGS)
    execute_process(COMMAND ${ask_flags} ${kind} OUTPUT_VARIABLE debian_${kind}
      OUTPUT_STRIP_TRAILING_WHITESPACE WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
      COMMAND_ERROR_IS_FATAL ANY)
  endforeach()
  # CMake reads no CPPFLAGS, so the preprocessor's (fortify) go in with the compiler's.
  string(APPEND CMAKE_CXX_FLAGS " ${debian_CXXFLAGS} ${debian_CPPFLAGS}")
  foreach(kind EXE SHARED MODULE)
    string(APPEND CMAKE_${kind}_LINKER_FLAGS " ${debian_LDFLAGS}")
  endforeach()
  # The build folder's own name stays out of the objects too, so that a package built in any
  # folder is the same: the programs' build ids are taken before they are stripped, over debug
  # information that names it. This map comes after dpkg-buildflags' one and so wins for it.
  add_compile_options(-ffile-prefix-map=${CMAKE_BINARY_DIR}=build)
endif()
