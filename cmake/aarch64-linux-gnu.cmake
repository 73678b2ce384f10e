# Cross build for 64-bit ARM on Debian (`make arm64`): Debian's cross compilers against
# the arm64 multiarch packages (deps-arm64.txt), the tests run under qemu-user.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

# Libraries, headers and CMake packages only from the cross toolchain's own tree and from
# the system's arm64 multiarch directories (/usr/lib/aarch64-linux-gnu, found below the
# root / through CMAKE_LIBRARY_ARCHITECTURE); programs run at build time are the host's.
set(CMAKE_FIND_ROOT_PATH /usr/aarch64-linux-gnu /)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config with the arm64 search path (Debian: pkgconf:arm64).
set(PKG_CONFIG_EXECUTABLE aarch64-linux-gnu-pkg-config CACHE FILEPATH "pkg-config for arm64")

# No binfmt handler is assumed: every arm64 program the build or the tests start (test
# discovery included) goes through the emulator.  The arm64 dynamic loader and libraries
# are the multiarch ones (libc6:arm64), which qemu finds at their usual places.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64-static)
