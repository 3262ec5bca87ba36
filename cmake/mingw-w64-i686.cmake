# Cross-compiles for 32-bit Windows (i686) with Debian's mingw-w64.
#   cmake -S . -B build/windows-i686 -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-i686.cmake
set(CMAKE_SYSTEM_PROCESSOR i686)
set(mingw_target i686-w64-mingw32)
# Windows XP SP3 to 11, and Windows 10 and 11 on ARM, which run 32-bit x86
# programs.
set(windows_version 0x0501)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake)
