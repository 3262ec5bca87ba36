#include "toolkit/win32/dpi.h"

#include <cstdlib>

namespace toolkit::win32 {
namespace {

template <typename Function>
void find(HMODULE module, const char* name, Function& entry) {
    // Cast through the type that converts to every function type without a
    // warning.
    entry =
        reinterpret_cast<Function>(reinterpret_cast<void (*)()>(::GetProcAddress(module, name)));
}

DpiFunctions lookUp() {
    // The program imports user32, so it is loaded before any of this runs.
    const HMODULE user32 = ::GetModuleHandleW(L"user32.dll");
    DpiFunctions functions{};
    find(user32, "GetDpiForWindow", functions.getDpiForWindow);
    find(user32, "AdjustWindowRectExForDpi", functions.adjustWindowRectExForDpi);
    find(user32, "GetSystemMetricsForDpi", functions.getSystemMetricsForDpi);
    return functions;
}

}  // namespace

UINT systemDpi() {
    const HDC screen = ::GetDC(nullptr);
    const int dpi = screen ? ::GetDeviceCaps(screen, LOGPIXELSX) : 0;
    // Releasing a null screen does nothing, so it needs no test.
    ::ReleaseDC(nullptr, screen);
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
    return ::MulDiv(::GetSystemMetrics(index), static_cast<int>(dpi),
                    static_cast<int>(systemDpi()));
}

double messageFontPoints(UINT dpi) {
    using InfoForDpi = BOOL(WINAPI*)(UINT action, UINT size, void* value, UINT update, UINT dpi);
    static const InfoForDpi infoForDpi = [] {
        InfoForDpi entry = nullptr;
        find(::GetModuleHandleW(L"user32.dll"), "SystemParametersInfoForDpi", entry);
        return entry;
    }();
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    UINT at = dpi;
    if (!infoForDpi || !infoForDpi(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0, dpi)) {
        at = systemDpi();
        if (!::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) {
            return 0;
        }
    }
    // The height is the font's em in pixels when negative, its cell when
    // positive; either way near enough to its size.
    return std::abs(metrics.lfMessageFont.lfHeight) * 72.0 / at;
}

}  // namespace toolkit::win32
