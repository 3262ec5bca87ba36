#include <fcntl.h>
#include <io.h>

#include <cstdio>

#include <windows.h>

#include <gtest/gtest.h>

namespace {

// A crash ends the test program at once with the exception's code as its
// status; wine would otherwise start its debugger and wait on it.
LONG WINAPI endOnCrash(EXCEPTION_POINTERS* exception) {
    const DWORD code = exception->ExceptionRecord->ExceptionCode;
    std::fprintf(stderr, "test program crashed: exception 0x%08lx\n",
                 static_cast<unsigned long>(code));
    std::fflush(stderr);
    ::TerminateProcess(::GetCurrentProcess(), code);
    return EXCEPTION_EXECUTE_HANDLER;
}

}  // namespace

// Windows' Unicode entry for every Windows test program.
int wmain(int argc, wchar_t** argv) {
    // A crash or a missing disk fails the test; it never waits on an error box.
    ::SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
    ::SetUnhandledExceptionFilter(endOnCrash);
    // Set Windows' own default, which wine's differs from: focus rectangles
    // and access keys stay hidden until the keyboard is used. The setting
    // holds for this process alone.
    ::SystemParametersInfoW(SPI_SETKEYBOARDCUES, 0, nullptr, 0);
    // Write line ends as ctest reads them when it lists the tests.
    ::_setmode(::_fileno(stdout), _O_BINARY);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
