#include "toolkit/win32/oleacc.h"

#include <string>

namespace toolkit::win32 {
namespace {

template <typename Function>
Function find(HMODULE module, const char* name) {
    // Through the type that converts to every function type without a warning.
    return module ? reinterpret_cast<Function>(reinterpret_cast<void (*)()>(::GetProcAddress(module, name)))
                  : nullptr;
}

// From the system's own folder only: oleacc is no known DLL, and the
// program's folder may hold anything.
HMODULE loadSystemLibrary(const wchar_t* name) {
    wchar_t folder[MAX_PATH];
    const UINT length = ::GetSystemDirectoryW(folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) {
        return nullptr;
    }
    return ::LoadLibraryW((std::wstring(folder, length) + L"\\" + name).c_str());
}

OleaccFunctions lookUp() {
    const HMODULE ole32 = loadSystemLibrary(L"ole32.dll");
    const auto startCom = find<HRESULT(WINAPI*)(void*, DWORD)>(ole32, "CoInitializeEx");
    // A thread whose COM was started in another mode has COM all the same.
    const HRESULT started = startCom ? startCom(nullptr, COINIT_APARTMENTTHREADED) : E_NOTIMPL;
    if (FAILED(started) && started != RPC_E_CHANGED_MODE) {
        return {};
    }
    const HMODULE oleacc = loadSystemLibrary(L"oleacc.dll");
    return {
        .createStdAccessibleObject =
            find<decltype(OleaccFunctions::createStdAccessibleObject)>(oleacc, "CreateStdAccessibleObject"),
        .lresultFromObject = find<decltype(OleaccFunctions::lresultFromObject)>(oleacc, "LresultFromObject"),
    };
}

}  // namespace

const OleaccFunctions& oleaccFunctions() {
    static const OleaccFunctions functions = lookUp();
    return functions;
}

}  // namespace toolkit::win32
