// The window's geometry, fonts, captions and frames as shown, at 96 and at
// 144 dots per inch.
#include <windows.h>

#include <commctrl.h>

#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "support/scratch_directory.h"
#include "toolkit/placement.h"
#include "toolkit/win32/dpi.h"
#include "win32/client_picture.h"
#include "win32/win32_dialog.h"

namespace {

using testing_support::Win32Dialog;
using toolkit::ControlKind;

struct Box {
    int left, top, width, height;
    friend bool operator==(const Box&, const Box&) = default;
};

void PrintTo(const Box& box, std::ostream* out) {
    *out << "{" << box.left << ", " << box.top << ", " << box.width << ", " << box.height << "}";
}

Box boxOf(const RECT& rect) {
    return {rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
}

// Client pixels worked out by hand from the designed twips, containers'
// offsets added, rounded to nearest: 15 twips a pixel at 96 dpi, 10 at 144.
struct Placement {
    std::string_view control;
    Box at96;
    Box at144;
};

const Placement kPlacements[] = {
    {"Frame1", {7, 0, 257, 193}, {10, 0, 386, 290}},
    {"Frame2", {15, 16, 105, 129}, {22, 24, 158, 194}},
    {"Option1", {23, 32, 89, 13}, {34, 48, 134, 20}},
    {"Option2", {23, 48, 81, 13}, {34, 72, 122, 20}},
    {"Option3", {23, 64, 81, 13}, {34, 96, 122, 20}},
    {"Option4", {23, 80, 73, 13}, {34, 120, 110, 20}},
    {"Option5", {23, 96, 89, 13}, {34, 144, 134, 20}},
    {"Frame3", {128, 24, 129, 129}, {192, 36, 194, 194}},
    {"Option7", {136, 88, 105, 13}, {204, 132, 158, 20}},
    {"Option8", {136, 72, 81, 13}, {204, 108, 122, 20}},
    {"Option9", {136, 56, 89, 13}, {204, 84, 134, 20}},
    {"Option10", {136, 40, 89, 13}, {204, 60, 134, 20}},
    {"Check1", {136, 112, 113, 13}, {204, 168, 170, 20}},
    {"Check2", {136, 128, 65, 13}, {204, 192, 98, 20}},
    {"Check3", {15, 152, 97, 13}, {22, 228, 146, 20}},
    {"Check4", {15, 168, 81, 13}, {22, 252, 122, 20}},
    {"Command1", {135, 160, 57, 25}, {202, 240, 86, 38}},
    {"Command2", {199, 160, 57, 25}, {298, 240, 86, 38}},
};

struct Density {
    const char* name;
    UINT dpi;
    bool moved;  // false: as made, on a screen of that density
    Box client;
    int fontHeight;  // 8 points
    Box Placement::*placement;
};

void PrintTo(const Density& row, std::ostream* out) { *out << row.name; }

const Density kDensities[] = {
    {"AsMadeAt96Dpi", 96, false, {0, 0, 271, 200}, 11, &Placement::at96},
    {"MovedTo144Dpi", 144, true, {0, 0, 407, 300}, 16, &Placement::at144},
};

// The window as it is made, and as it becomes when it moves to a screen of
// another density.
class Win32Layout : public testing_support::ScratchDirectoryTest,
                    public ::testing::WithParamInterface<Density> {
protected:
    void SetUp() override {
        ScratchDirectoryTest::SetUp();
        dialog_.start();
        const HWND window = dialog_.window().handle();
        if (!GetParam().moved) {
            ASSERT_EQ(dialog_.window().dpi(), GetParam().dpi) << "the screen's density";
            return;
        }
        RECT suggested;
        ::GetWindowRect(window, &suggested);
        ::SendMessageW(window, toolkit::win32::kDpiChanged,
                       MAKEWPARAM(GetParam().dpi, GetParam().dpi),
                       reinterpret_cast<LPARAM>(&suggested));
    }

    Box shownBox(std::string_view name) const {
        const HWND control = dialog_.control(name);
        RECT rect;
        ::GetWindowRect(control, &rect);
        ::MapWindowPoints(HWND_DESKTOP, dialog_.window().handle(), reinterpret_cast<POINT*>(&rect),
                          2);
        return boxOf(rect);
    }

    Win32Dialog dialog_;
};

TEST_P(Win32Layout, PlacesEveryControlAsDesigned) {
    RECT client;
    ::GetClientRect(dialog_.window().handle(), &client);
    EXPECT_EQ(boxOf(client), GetParam().client);
    for (const Placement& placement : kPlacements) {
        SCOPED_TRACE(std::string(placement.control));
        EXPECT_EQ(shownBox(placement.control), placement.*GetParam().placement);
    }
}

TEST_P(Win32Layout, EveryControlHasItsCaptionAndTheDialogFont) {
    const HFONT font = dialog_.window().font();
    LOGFONTW description{};
    ASSERT_TRUE(::GetObjectW(font, sizeof description, &description));
    EXPECT_EQ(-description.lfHeight, GetParam().fontHeight);
    EXPECT_STREQ(description.lfFaceName, L"MS Shell Dlg 2");
    for (const auto& control : dialog_.session().form().controls) {
        SCOPED_TRACE(std::string(control.name));
        wchar_t text[64] = {};
        ::GetWindowTextW(dialog_.control(control.name), text, 64);
        const std::wstring expected(control.caption.begin(), control.caption.end());
        EXPECT_EQ(text, expected);
        EXPECT_EQ(reinterpret_cast<HFONT>(
                      ::SendMessageW(dialog_.control(control.name), WM_GETFONT, 0, 0)),
                  font);
    }
}

// Room for a caption: beside an indicator, within a push button's ideal
// size, or along a frame's top past the caption's indent.
struct Room {
    int width;
    int height;
};

SIZE captionExtent(HDC dc, std::string_view caption) {
    const std::wstring text(caption.begin(), caption.end());
    SIZE extent{};
    ::GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
    return extent;
}

TEST_P(Win32Layout, EveryCaptionFitsItsControlInTheFontReallyUsed) {
    const HDC dc = ::GetDC(dialog_.window().handle());
    const HGDIOBJ previous = ::SelectObject(dc, dialog_.window().font());
    // "MS Shell Dlg 2" is Tahoma on Windows, Liberation Sans under wine; a
    // fallback of any other shape would void the measurements.
    wchar_t face[LF_FACESIZE] = {};
    ::GetTextFaceW(dc, LF_FACESIZE, face);
    EXPECT_TRUE(std::wstring(face) == L"Tahoma" || std::wstring(face) == L"Liberation Sans")
        << face;
    const UINT dpi = dialog_.window().dpi();
    const int indicator = toolkit::win32::systemMetricForDpi(SM_CXMENUCHECK, dpi);
    SIZE zero{};
    ::GetTextExtentPoint32W(dc, L"0", 1, &zero);
    for (const auto& control : dialog_.session().form().controls) {
        SCOPED_TRACE(std::string(control.name));
        const Box box = shownBox(control.name);
        const SIZE text = captionExtent(dc, control.caption);
        switch (control.kind) {
        case ControlKind::OptionButton:
        case ControlKind::CheckBox:
            // The caption follows the indicator and half a digit's gap.
            EXPECT_LE(indicator + zero.cx / 2 + text.cx, box.width);
            EXPECT_LE(text.cy, box.height);
            break;
        case ControlKind::PushButton: {
            SIZE ideal{};
            ASSERT_TRUE(::SendMessageW(dialog_.control(control.name), BCM_GETIDEALSIZE, 0,
                                       reinterpret_cast<LPARAM>(&ideal)));
            EXPECT_LE(ideal.cx, box.width);
            EXPECT_LE(ideal.cy, box.height);
            break;
        }
        case ControlKind::Frame:
            EXPECT_LE(toolkit::twipsToPixels(120, static_cast<int>(dpi)) + text.cx, box.width);
            break;
        }
    }
    ::SelectObject(dc, previous);
    ::ReleaseDC(dialog_.window().handle(), dc);
}

TEST_P(Win32Layout, EveryFrameIsDrawnWhereTheTablePutsIt) {
    // Read the client area as the window paints it, with the controls over it.
    const testing_support::ClientPicture picture(dialog_.window().handle(),
                                                 PRF_CLIENT | PRF_ERASEBKGND);
    const COLORREF line = ::GetSysColor(COLOR_BTNSHADOW);
    const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
    for (const Placement& placement : kPlacements) {
        const Box frame = placement.*GetParam().placement;
        if (toolkit::controlNamed(dialog_.session().form(), placement.control).kind !=
            ControlKind::Frame) {
            continue;
        }
        SCOPED_TRACE(std::string(placement.control));
        const int middle = frame.top + frame.height / 2;
        EXPECT_EQ(picture.at(frame.left, middle), line);
        EXPECT_EQ(picture.at(frame.left + frame.width - 2, middle), line);
        EXPECT_EQ(picture.at(frame.left + 3, frame.top + frame.height - 3), face);
        EXPECT_EQ(picture.at(frame.left + frame.width / 2, frame.top + frame.height - 2), line);
    }
}

INSTANTIATE_TEST_SUITE_P(Densities, Win32Layout, ::testing::ValuesIn(kDensities),
                         [](const auto& info) { return std::string(info.param.name); });

// Every window as the system is asked to make it, and every later move,
// resize or restyle of the form's controls while the form is being built.
struct Construction {
    std::vector<std::pair<std::wstring, RECT>> created;  // class name and place in the parent
    std::vector<DWORD> styles;
    int changes = 0;
    HWND form = nullptr;
};

Construction* construction = nullptr;

LRESULT CALLBACK watchCreation(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_CREATEWND) {
        const CREATESTRUCTW& made = *reinterpret_cast<CBT_CREATEWNDW*>(lParam)->lpcs;
        wchar_t name[64] = {};
        ::GetClassNameW(reinterpret_cast<HWND>(wParam), name, 64);
        // Only the form and its own controls; the system may make others
        // (an input method's window) beside them.
        const bool form = std::wstring(name) == L"VardelFormWindow";
        if (form || (made.hwndParent && made.hwndParent == construction->form)) {
            construction->form = form ? reinterpret_cast<HWND>(wParam) : construction->form;
            construction->created.push_back(
                {name, {made.x, made.y, made.x + made.cx, made.y + made.cy}});
            construction->styles.push_back(static_cast<DWORD>(made.style));
        }
    }
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

LRESULT CALLBACK watchChanges(int code, WPARAM wParam, LPARAM lParam) {
    const CWPSTRUCT& message = *reinterpret_cast<CWPSTRUCT*>(lParam);
    // Being shown as it is made is no change; a move, a resize or a new
    // style is.
    const auto moves = [&] {
        const UINT flags = reinterpret_cast<const WINDOWPOS*>(message.lParam)->flags;
        return (flags & (SWP_NOMOVE | SWP_NOSIZE)) != (SWP_NOMOVE | SWP_NOSIZE);
    };
    if (code == HC_ACTION && ::GetParent(message.hwnd) &&
        ((message.message == WM_WINDOWPOSCHANGING && moves()) ||
         message.message == WM_STYLECHANGING)) {
        ++construction->changes;
    }
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

class Win32Construction : public testing_support::ScratchDirectoryTest {};

TEST_F(Win32Construction, MakesEveryControlInPlaceWithItsTabStopAndNeverMovesIt) {
    Construction seen;
    construction = &seen;
    const DWORD thread = ::GetCurrentThreadId();
    const HHOOK creation = ::SetWindowsHookExW(WH_CBT, watchCreation, nullptr, thread);
    const HHOOK changes = ::SetWindowsHookExW(WH_CALLWNDPROC, watchChanges, nullptr, thread);
    {
        Win32Dialog dialog;
        ::UnhookWindowsHookEx(changes);
        ::UnhookWindowsHookEx(creation);
        construction = nullptr;
        const auto& form = dialog.session().form();
        const int dpi = static_cast<int>(dialog.window().dpi());
        std::size_t made = 1;  // after the form's own window
        ASSERT_EQ(seen.created.size(), 1 + form.controls.size());
        for (const auto& control : form.controls) {
            SCOPED_TRACE(std::string(control.name));
            const toolkit::PixelRect place = toolkit::rectInForm(form, control, dpi);
            const RECT& at = seen.created[made].second;
            EXPECT_EQ(seen.created[made].first, L"Button");
            EXPECT_EQ(boxOf(at), (Box{place.left, place.top, place.width, place.height}));
            // A frame is a group box, which takes no focus.
            const bool frame = control.kind == ControlKind::Frame;
            EXPECT_EQ((seen.styles[made] & BS_TYPEMASK) == BS_GROUPBOX, frame);
            const bool stop = !frame && (control.kind != ControlKind::OptionButton ||
                                         dialog.session().controls().tabStopOf(control.container) ==
                                             control.name);
            EXPECT_EQ((seen.styles[made] & WS_TABSTOP) != 0, stop);
            ++made;
        }
        EXPECT_EQ(seen.changes, 0);
        // The form's window was made at a size whose client area is the design's.
        RECT client;
        ::GetClientRect(dialog.window().handle(), &client);
        RECT frame{0, 0, client.right, client.bottom};
        ::AdjustWindowRectEx(&frame, static_cast<DWORD>(seen.styles[0]), FALSE, 0);
        EXPECT_EQ(boxOf(client), (Box{0, 0, toolkit::twipsToPixels(form.clientWidth, dpi),
                                      toolkit::twipsToPixels(form.clientHeight, dpi)}));
        EXPECT_EQ(seen.created[0].second.right - seen.created[0].second.left,
                  frame.right - frame.left);
        EXPECT_EQ(seen.created[0].second.bottom - seen.created[0].second.top,
                  frame.bottom - frame.top);
    }
}

}  // namespace
