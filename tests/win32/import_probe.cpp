// A program that imports one Windows function, PROBED_FUNCTION, for the
// import check's own test: what the check makes of the program is what it
// makes of that one import.
#include <windows.h>

#if _WIN32_WINNT < 0x0600
// The function is Windows Vista's, which the headers hide at an older level.
extern "C" __declspec(dllimport) ULONGLONG WINAPI GetTickCount64();
#endif

int wmain() {
    // The address goes through a volatile pointer, so that the import stays.
    auto* volatile probed = &PROBED_FUNCTION;
    return probed ? 0 : 1;
}
