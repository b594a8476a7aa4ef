# Cross-builds the core, the command-line tool and the core's tests for 64-bit ARM Linux with Debian's
# cross compiler, against the arm64 multiarch libraries (GoogleTest, ICU) that dpkg installs beside the host's.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(tavolin_aarch64 aarch64-linux-gnu)
# The cross compiler unless another is chosen: clang (the fuzz build) targets the same triple, with the cross
# compiler's C++ library.
if(NOT CMAKE_CXX_COMPILER)
  set(CMAKE_C_COMPILER ${tavolin_aarch64}-gcc)
  set(CMAKE_CXX_COMPILER ${tavolin_aarch64}-g++)
endif()
set(CMAKE_C_COMPILER_TARGET ${tavolin_aarch64})
set(CMAKE_CXX_COMPILER_TARGET ${tavolin_aarch64})
# Multiarch: the arm64 libraries and their CMake files live under /usr/lib/aarch64-linux-gnu, beside the host's.
set(CMAKE_LIBRARY_ARCHITECTURE ${tavolin_aarch64})

# ctest and test discovery run the programs under qemu-aarch64, with the multiarch loader and C library
# (/lib/ld-linux-aarch64.so.1). Not with -L /usr/aarch64-linux-gnu: the cross toolchain's loader found there
# loads the multiarch libc.so.6 of another build, and any program that starts a thread then spins for ever.
find_program(TAVOLIN_QEMU_AARCH64 qemu-aarch64 REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${TAVOLIN_QEMU_AARCH64})
