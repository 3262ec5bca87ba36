// The density calls on a system with the per-monitor functions (Windows 10
// 1607 and later) and on one without them (Windows 7 and 8), whose
// functions a table withholds.
#include "toolkit/win32/dpi.h"

#include <ostream>

#include <gtest/gtest.h>

namespace {

using toolkit::win32::DpiFunctions;

// What the stand-ins for the system's functions answer, and what they were
// asked.
constexpr UINT kPerMonitorDpi = 168;
constexpr int kPerMonitorMetric = 77;
constexpr LONG kPerMonitorBorder = 9;

struct Asked {
    HWND window = nullptr;
    UINT dpi = 0;
    DWORD style = 0;
    int index = 0;
};
Asked asked;

UINT WINAPI perMonitorDpiForWindow(HWND window) {
    asked.window = window;
    return kPerMonitorDpi;
}

BOOL WINAPI perMonitorAdjust(RECT* rect, DWORD style, BOOL, DWORD, UINT dpi) {
    asked.style = style;
    asked.dpi = dpi;
    ::InflateRect(rect, kPerMonitorBorder, kPerMonitorBorder);
    return TRUE;
}

int WINAPI perMonitorMetric(int index, UINT dpi) {
    asked.index = index;
    asked.dpi = dpi;
    return kPerMonitorMetric;
}

struct System {
    const char* name;
    DpiFunctions functions;
};

void PrintTo(const System& row, std::ostream* out) { *out << row.name; }

const System kSystems[] = {
    {"Windows7", {}},
    {"Windows10", {perMonitorDpiForWindow, perMonitorAdjust, perMonitorMetric}},
    {"OnlyTheWindowDensity", {.getDpiForWindow = perMonitorDpiForWindow}},
    {"OnlyTheFrameAndMetrics",
     {.adjustWindowRectExForDpi = perMonitorAdjust, .getSystemMetricsForDpi = perMonitorMetric}},
};

UINT screenDpi() {
    const HDC screen = ::GetDC(nullptr);
    const int dpi = ::GetDeviceCaps(screen, LOGPIXELSX);
    ::ReleaseDC(nullptr, screen);
    return static_cast<UINT>(dpi);
}

class Win32Dpi : public ::testing::TestWithParam<System> {
protected:
    void SetUp() override { asked = {}; }
    const DpiFunctions& functions() const { return GetParam().functions; }
};

TEST_P(Win32Dpi, TheWindowDensityIsTheWindowsOwnOrElseTheScreens) {
    const HWND window = ::GetDesktopWindow();
    const UINT dpi = toolkit::win32::dpiForWindow(window, functions());
    if (functions().getDpiForWindow) {
        EXPECT_EQ(dpi, kPerMonitorDpi);
        EXPECT_EQ(asked.window, window);
    } else {
        EXPECT_EQ(dpi, screenDpi());
        EXPECT_EQ(asked.window, nullptr);
    }
}

TEST_P(Win32Dpi, TheFrameIsDrawnAtTheDensityAskedForOrElseAtTheSystems) {
    constexpr DWORD styles[] = {WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX,
                                WS_OVERLAPPEDWINDOW, WS_POPUP | WS_BORDER};
    for (const DWORD style : styles) {
        SCOPED_TRACE(style);
        RECT frame{0, 0, 271, 200};
        ASSERT_TRUE(
            toolkit::win32::adjustWindowRectExForDpi(&frame, style, FALSE, 0, 144, functions()));
        RECT expected{0, 0, 271, 200};
        if (functions().adjustWindowRectExForDpi) {
            ::InflateRect(&expected, kPerMonitorBorder, kPerMonitorBorder);
            EXPECT_EQ(asked.style, style);
            EXPECT_EQ(asked.dpi, 144u);
        } else {
            ASSERT_TRUE(::AdjustWindowRectEx(&expected, style, FALSE, 0));
        }
        EXPECT_TRUE(::EqualRect(&frame, &expected));
    }
}

TEST_P(Win32Dpi, MetricsAreAtTheDensityAskedForOrScaledFromTheSystems) {
    const UINT system = screenDpi();
    const int atSystem = ::GetSystemMetrics(SM_CXMENUCHECK);
    for (const UINT times : {1u, 2u}) {
        SCOPED_TRACE(times);
        const int metric =
            toolkit::win32::systemMetricForDpi(SM_CXMENUCHECK, system * times, functions());
        if (functions().getSystemMetricsForDpi) {
            EXPECT_EQ(metric, kPerMonitorMetric);
            EXPECT_EQ(asked.index, SM_CXMENUCHECK);
            EXPECT_EQ(asked.dpi, system * times);
        } else {
            EXPECT_EQ(metric, atSystem * static_cast<int>(times));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Systems, Win32Dpi, ::testing::ValuesIn(kSystems),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
