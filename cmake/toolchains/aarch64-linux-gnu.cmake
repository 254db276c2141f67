# 64-bit ARM Linux with Debian's cross compiler and the arm64 multiarch
# libraries (dpkg --add-architecture arm64; scripts/cross-arm64 installs them).
# Test programs run under qemu-user, also for gtest's test discovery.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

# Multiarch keeps the arm64 libraries in /usr/lib/aarch64-linux-gnu, so the
# normal prefixes are searched; only programs must come from the build machine.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)

# pkg-config must see the arm64 .pc files only.
set(ENV{PKG_CONFIG_LIBDIR} "/usr/lib/aarch64-linux-gnu/pkgconfig:/usr/share/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")

# No "-L /usr/aarch64-linux-gnu": the programs run on the multiarch loader and
# libraries (libc6:arm64). The cross toolchain's older loader under qemu 7.2
# spins forever in the first thread start or set[ug]id of a process.
find_program(LAGOONA_QEMU_AARCH64 qemu-aarch64 REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${LAGOONA_QEMU_AARCH64})
