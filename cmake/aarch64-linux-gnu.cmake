# Cross-compiles for Linux on 64-bit ARM with Debian's cross compiler and the
# arm64 libraries installed beside the host's (multiarch); programs and tests
# run here under qemu-user.
#   cmake -S . -B build/arm64 -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

set(CMAKE_C_COMPILER ${CMAKE_LIBRARY_ARCHITECTURE}-gcc)
set(CMAKE_CXX_COMPILER ${CMAKE_LIBRARY_ARCHITECTURE}-g++)
# The package's program is stripped by the strip that knows arm64 objects.
set(CMAKE_STRIP /usr/bin/${CMAKE_LIBRARY_ARCHITECTURE}-strip)

# Build tools (moc, uic) are the host's; libraries and headers the target's.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(QT_HOST_PATH /usr)

set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64)
