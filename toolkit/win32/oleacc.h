#pragma once

#include <windows.h>

#include <oleacc.h>

namespace toolkit::win32 {

// The two accessibility calls a group box needs to answer a screen reader,
// from the system's oleacc.dll, loaded on the first question rather than at
// start-up, which most runs never see. A null entry is one the system could
// not give.
struct OleaccFunctions {
    HRESULT(WINAPI* createStdAccessibleObject)(HWND window, LONG object, REFIID iid, void** made);
    LRESULT(WINAPI* lresultFromObject)(REFIID iid, WPARAM flags, IUnknown* object);
};

// Loaded once, with COM started on the calling thread, through which the
// object reaches the asking process.
const OleaccFunctions& oleaccFunctions();

}  // namespace toolkit::win32
