# Cross-compiles for 64-bit Windows (x86-64) with Debian's mingw-w64.
#   cmake -S . -B build/windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(mingw_target x86_64-w64-mingw32)
# The program runs on Windows 7 SP1 to 11, and on Windows 11 on ARM.
set(windows_version 0x0601)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake)
