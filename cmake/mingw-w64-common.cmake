# What both mingw-w64 toolchain files share; each sets mingw_target,
# CMAKE_SYSTEM_PROCESSOR and windows_version (the oldest Windows its program
# runs on, as _WIN32_WINNT gives it) first. The build uses Debian's mingw-w64
# with the win32 thread model; the test programs run under wine through
# scripts/wine-run.sh.
set(CMAKE_SYSTEM_NAME Windows)

# Take the -win32 names, not the alternatives that may point at the posix thread
# model, whose programs need libwinpthread-1.dll.
set(CMAKE_C_COMPILER ${mingw_target}-gcc-win32)
set(CMAKE_CXX_COMPILER ${mingw_target}-g++-win32)
set(CMAKE_RC_COMPILER ${mingw_target}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${mingw_target})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The headers then hide anything newer than the oldest Windows the program
# runs on, which toolkit/win32/dpi.cpp looks up at run time instead.
set(windows_level "-D_WIN32_WINNT=${windows_version} -DWINVER=${windows_version}")
# The tests check the program against the same Windows.
set(VARDEL_OLDEST_WINDOWS_VERSION ${windows_version})
# Unicode throughout: wmain is the entry and UNICODE selects the wide API.
# Programs are linked statically, so they need no DLL beyond Windows' own.
set(CMAKE_C_FLAGS_INIT "${windows_level}")
set(CMAKE_CXX_FLAGS_INIT "-municode ${windows_level}")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-municode -static")
set(CMAKE_EXE_LINKER_FLAGS_RELEASE_INIT "-s")  # a release exe carries no symbols
# Programs are windowed; test programs opt out to keep their console output.
set(CMAKE_WIN32_EXECUTABLE ON)
# CMake's probe programs define main, not wmain: compile them, do not link.
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)

set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../scripts/wine-run.sh ${CMAKE_BINARY_DIR}/wine)
