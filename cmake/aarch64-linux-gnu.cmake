# Cross build for 64-bit ARM Linux (scripts/test-arm64): Debian's cross compiler, the :arm64
# libraries of the multiarch tree (/usr/lib/aarch64-linux-gnu), and qemu to run what the build
# and the tests start (test listing, ctest, the trace runner).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
set(PKG_CONFIG_EXECUTABLE aarch64-linux-gnu-pkg-config CACHE FILEPATH "pkg-config of the arm64 libraries")

# Only the arm64 libraries and their CMake packages; headers and programs come from the host.
set(CMAKE_FIND_ROOT_PATH /usr/aarch64-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)

# The arm64 loader (/lib/ld-linux-aarch64.so.1) and libraries are those of the multiarch tree,
# where the loader looks by itself, so qemu needs no library prefix (its -L prefix, which it
# searches before every path a program opens, made the runs many times slower).
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64-static)
