#include "toolkit/win32/dpi.h"

namespace toolkit::win32 {
namespace {

template <typename Function>
Function find(HMODULE module, const char* name) {
    // Through the type that converts to every function type without a warning.
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(::GetProcAddress(module, name)));
}

DpiFunctions lookUp() {
    const HMODULE user32 = ::GetModuleHandleW(L"user32.dll");
    if (!user32) {
        return {};
    }
    return {
        .getDpiForWindow = find<decltype(DpiFunctions::getDpiForWindow)>(user32, "GetDpiForWindow"),
        .adjustWindowRectExForDpi =
            find<decltype(DpiFunctions::adjustWindowRectExForDpi)>(user32, "AdjustWindowRectExForDpi"),
        .getSystemMetricsForDpi =
            find<decltype(DpiFunctions::getSystemMetricsForDpi)>(user32, "GetSystemMetricsForDpi"),
    };
}

}  // namespace

UINT systemDpi() {
    const HDC screen = ::GetDC(nullptr);
    const int dpi = screen ? ::GetDeviceCaps(screen, LOGPIXELSX) : 0;
    if (screen) {
        ::ReleaseDC(nullptr, screen);
    }
    return dpi > 0 ? static_cast<UINT>(dpi) : kDefaultDpi;
}

const DpiFunctions& systemDpiFunctions() {
    static const DpiFunctions functions = lookUp();
    return functions;
}

UINT dpiForWindow(HWND window, const DpiFunctions& functions) {
    return functions.getDpiForWindow ? functions.getDpiForWindow(window) : systemDpi();
}

BOOL adjustWindowRectExForDpi(RECT* rect, DWORD style, BOOL menu, DWORD exStyle, UINT dpi,
                              const DpiFunctions& functions) {
    if (functions.adjustWindowRectExForDpi) {
        return functions.adjustWindowRectExForDpi(rect, style, menu, exStyle, dpi);
    }
    return ::AdjustWindowRectEx(rect, style, menu, exStyle);
}

int systemMetricForDpi(int index, UINT dpi, const DpiFunctions& functions) {
    if (functions.getSystemMetricsForDpi) {
        return functions.getSystemMetricsForDpi(index, dpi);
    }
    // The system's metrics are at its own density; another one scales them.
    return ::MulDiv(::GetSystemMetrics(index), static_cast<int>(dpi), static_cast<int>(systemDpi()));
}

}  // namespace toolkit::win32
