#include <fcntl.h>
#include <io.h>

#include <cstdio>

#include <windows.h>

#include <gtest/gtest.h>

// Windows' Unicode entry for every Windows test program.
int wmain(int argc, wchar_t** argv) {
    // A crash or a missing disk fails the test; it never waits on an error box.
    ::SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
    // Line ends as ctest reads them when it lists the tests.
    ::_setmode(::_fileno(stdout), _O_BINARY);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
