# Cross-compiles for 32-bit Windows (i686) with Debian's mingw-w64.
#   cmake -S . -B build/windows-i686 -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-i686.cmake
set(CMAKE_SYSTEM_PROCESSOR i686)
set(mingw_target i686-w64-mingw32)
# The program runs on Windows XP SP3 to 11, and on Windows 10 and 11 on ARM,
# which run 32-bit x86 programs. GCC 14's C++ library for the win32 thread model (Debian 13's)
# needs Windows Vista's condition variables in every C++20 program, as its
# <memory> includes them and its libgcc imports them: built with it, the
# program starts at Windows 7, as the 64-bit one does.
execute_process(COMMAND ${mingw_target}-g++-win32 -dumpversion
                OUTPUT_VARIABLE mingw_gcc_version OUTPUT_STRIP_TRAILING_WHITESPACE)
if(mingw_gcc_version VERSION_LESS 14)
  set(windows_version 0x0501)
else()
  set(windows_version 0x0601)
endif()
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake)
