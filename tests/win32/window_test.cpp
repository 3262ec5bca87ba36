// What only the Win32 window does: native control states, the focus-click of
// real Windows' radio buttons, the focus across activation, the keys of
// Windows itself, and the default button's look before any focus.
#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "support/scratch_directory.h"
#include "toolkit/placement.h"
#include "win32/client_picture.h"
#include "win32/win32_dialog.h"

namespace {

namespace fs = std::filesystem;
using testing_support::fieldBytes;
using testing_support::Keystroke;
using testing_support::Win32Dialog;
using testing_support::writeBytes;
using toolkit::ControlKind;
using toolkit::Modifiers;

const fs::path kFile = "VrdelD3D.vdl";
class Win32DialogTest : public testing_support::ScratchDirectoryTest {};

TEST_F(Win32DialogTest, LoadedStatesShowInTheNativeControls) {
    writeBytes(kFile, fieldBytes({640, 480, 2, 2, 0, 1, 0}));
    Win32Dialog dialog;
    dialog.start();
    const auto shown = [&](std::string_view name) {
        return ::SendMessageW(dialog.control(name), BM_GETCHECK, 0, 0);
    };
    EXPECT_EQ(shown("Option3"), BST_CHECKED);
    EXPECT_EQ(shown("Option8"), BST_CHECKED);
    EXPECT_EQ(shown("Option1"), BST_UNCHECKED);
    EXPECT_EQ(shown("Check1"), BST_INDETERMINATE);
    EXPECT_EQ(shown("Check2"), BST_UNCHECKED);
    EXPECT_EQ(shown("Check3"), BST_CHECKED);
}

// The styles tell the dialog manager and accessibility tools where the Tab
// stops are: each group's selected option, whoever selected it.
// As every system dialog and the Qt build open: the room left beside the
// window, frame included, is the same on either side of it within the work
// area, to the pixel an odd room leaves.
TEST_F(Win32DialogTest, TheWindowOpensInTheMiddleOfTheWorkArea) {
    Win32Dialog dialog;
    dialog.start();
    RECT work{};
    ASSERT_TRUE(::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0));
    RECT outer{};
    ASSERT_TRUE(::GetWindowRect(dialog.window().handle(), &outer));
    const long left = outer.left - work.left;
    const long right = work.right - outer.right;
    const long above = outer.top - work.top;
    const long below = work.bottom - outer.bottom;
    EXPECT_TRUE(right == left || right == left + 1) << left << " left, " << right << " right";
    EXPECT_TRUE(below == above || below == above + 1) << above << " above, " << below << " below";
}

TEST_F(Win32DialogTest, TabStopStylesFollowTheSelection) {
    writeBytes(kFile, fieldBytes({640, 480, 2, 0, 0, 0, 0}));
    Win32Dialog dialog;
    dialog.start();
    const auto expectStops = [&](const std::set<std::string_view>& stops) {
        for (const auto& control : dialog.session().form().controls) {
            if (control.kind == ControlKind::OptionButton) {
                const LONG_PTR style = ::GetWindowLongPtrW(dialog.control(control.name), GWL_STYLE);
                EXPECT_EQ((style & WS_TABSTOP) != 0, stops.contains(control.name)) << control.name;
            }
        }
    };
    expectStops({"Option3", "Option8"});
    dialog.click("Option5");
    expectStops({"Option5", "Option8"});
    dialog.session().controls().selectOption("Option10");
    expectStops({"Option5", "Option10"});
}

// Real Windows reports a click when an unselected radio button receives the
// focus; wine 8 does not. This stands in for Windows' own button.
LRESULT CALLBACK clickOnFocus(HWND button, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                              DWORD_PTR) {
    const LRESULT result = ::DefSubclassProc(button, message, wParam, lParam);
    if (message == WM_SETFOCUS && ::SendMessageW(button, BM_GETCHECK, 0, 0) == BST_UNCHECKED) {
        ::SendMessageW(::GetParent(button), WM_COMMAND,
                       MAKEWPARAM(::GetDlgCtrlID(button), BN_CLICKED),
                       reinterpret_cast<LPARAM>(button));
    }
    return result;
}

class Win32FocusClick : public testing_support::ScratchDirectoryTest {
protected:
    void SetUp() override {
        ScratchDirectoryTest::SetUp();
        dialog_.start();
        for (const auto& control : dialog_.session().form().controls) {
            if (control.kind == ControlKind::OptionButton) {
                ::SetWindowSubclass(dialog_.control(control.name), clickOnFocus, 1, 0);
            }
        }
    }

    Win32Dialog dialog_;
};

// With no file, loading selects "None" and no display mode.
TEST_F(Win32FocusClick, FocusArrivingByKeyOrProgramSelectsNothing) {
    for (const std::string_view name : {"Option1", "Option4", "Option7", "Option9"}) {
        dialog_.focus(name);
    }
    dialog_.focus("Command2");
    dialog_.key(VK_TAB);
    dialog_.key(VK_DOWN);
    dialog_.key(VK_DOWN);
    EXPECT_EQ(dialog_.focused(), "Option3");
    for (const auto& control : dialog_.session().form().controls) {
        if (control.kind == ControlKind::OptionButton) {
            EXPECT_EQ(dialog_.session().controls().optionValue(control.name),
                      control.name == "Option10")
                << control.name;
        }
    }
}

TEST_F(Win32FocusClick, AClickOnAnUnfocusedOptionStillSelectsIt) {
    dialog_.focus("Check1");
    dialog_.click("Option9");
    EXPECT_TRUE(dialog_.session().controls().optionValue("Option9"));
    EXPECT_EQ(dialog_.focused(), "Option9");
}

TEST_F(Win32DialogTest, TheFocusComesBackAfterAnotherWindowWasActive) {
    Win32Dialog dialog;
    dialog.start();
    dialog.focus("Check2");
    const HWND other = ::CreateWindowExW(0, L"STATIC", L"other", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                         0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(other, nullptr);
    ::SetActiveWindow(other);
    EXPECT_EQ(dialog.focused(), "(none)");
    ::SetActiveWindow(dialog.window().handle());
    EXPECT_EQ(dialog.focused(), "Check2");
    ::DestroyWindow(other);
}

// Windows has no one code for the Windows keys: a program sees the left or
// the right one. Held with either, the dialog's keys do nothing.
struct WindowsKey {
    const char* name;
    int virtualKey;
};

void PrintTo(const WindowsKey& key, std::ostream* out) { *out << key.name; }

class Win32WindowsKey : public testing_support::ScratchDirectoryTest,
                        public ::testing::WithParamInterface<WindowsKey> {};

TEST_P(Win32WindowsKey, HeldWithTheDialogsKeysDoesNothing) {
    writeBytes(kFile, fieldBytes({640, 480, 2, 1, 0, 0, 1}));
    Win32Dialog dialog;
    dialog.start();
    const auto withTheKey = [&](UINT virtualKey) {
        dialog.press(Keystroke{virtualKey, {GetParam().virtualKey}});
    };
    dialog.focus("Option3");
    withTheKey(VK_DOWN);
    withTheKey(VK_TAB);
    EXPECT_EQ(dialog.focused(), "Option3");
    EXPECT_TRUE(dialog.session().controls().optionValue("Option3"));
    dialog.focus("Check2");
    withTheKey(VK_SPACE);
    withTheKey(VK_RETURN);
    EXPECT_EQ(dialog.session().controls().checkValue("Check2"), toolkit::kUnchecked);
    EXPECT_FALSE(dialog.session().ended());
}

INSTANTIATE_TEST_SUITE_P(Keys, Win32WindowsKey,
                         ::testing::Values(WindowsKey{"Left", VK_LWIN},
                                           WindowsKey{"Right", VK_RWIN}),
                         [](const auto& info) { return std::string(info.param.name); });

// Alt+Space is Windows' own key, as Alt+F4 is: it asks for the window menu,
// and toggles nothing. Space with another modifier asks for no menu.
TEST_F(Win32DialogTest, OnlyAltSpaceAsksForTheWindowMenu) {
    struct Row {
        const char* name;
        Modifiers held;
        int menus;
        toolkit::CheckValue check;  // "Filtering" afterwards
    };
    const Row rows[] = {
        {"Alt", Modifiers::Alt, 1, toolkit::kUnchecked},
        {"Ctrl", Modifiers::Ctrl, 0, toolkit::kUnchecked},
        {"Meta", Modifiers::Meta, 0, toolkit::kUnchecked},
        {"None", Modifiers::None, 0, toolkit::kChecked},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Win32Dialog dialog;
        dialog.start();
        dialog.focus("Check2");
        dialog.key(VK_SPACE, row.held);
        EXPECT_EQ(dialog.windowMenusAsked(), row.menus);
        EXPECT_EQ(dialog.session().controls().checkValue("Check2"), row.check);
    }
}

// Held with Alt, the dialog's keys are nobody's, and Windows makes them
// system keys: they go to the session as any key, which keeps them from
// Windows' default handling. There a key's character would be looked for
// among the window menu's items, and Windows beeps for Alt+Enter.
struct AltKey {
    const char* name;
    std::string_view focus;
    UINT virtualKey;
};

void PrintTo(const AltKey& key, std::ostream* out) { *out << key.name; }

class Win32AltKey : public testing_support::ScratchDirectoryTest,
                    public ::testing::WithParamInterface<AltKey> {};

TEST_P(Win32AltKey, AsksWindowsForNoMenuAndDoesNothing) {
    writeBytes(kFile, fieldBytes({640, 480, 2, 1, 0, 0, 1}));
    Win32Dialog dialog;
    dialog.start();
    dialog.focus(GetParam().focus);
    dialog.key(GetParam().virtualKey, Modifiers::Alt);
    EXPECT_EQ(dialog.keyboardMenusAsked(), std::vector<wchar_t>{});
    EXPECT_EQ(dialog.focused(), GetParam().focus);
    EXPECT_FALSE(dialog.session().ended());
    EXPECT_TRUE(dialog.session().controls().optionValue("Option3"));
    EXPECT_EQ(dialog.session().controls().checkValue("Check2"), toolkit::kUnchecked);
}

INSTANTIATE_TEST_SUITE_P(Keys, Win32AltKey,
                         ::testing::Values(AltKey{"EnterOnACheckBox", "Check2", VK_RETURN},
                                           AltKey{"EnterOnSave", "Command1", VK_RETURN},
                                           AltKey{"EscapeOnAnOption", "Option3", VK_ESCAPE},
                                           AltKey{"TabOnAnOption", "Option3", VK_TAB},
                                           AltKey{"DownOnAnOption", "Option3", VK_DOWN}),
                         [](const auto& info) { return std::string(info.param.name); });

// No control has the focus in a window opened without activation, so no
// focus change draws the default button: it is drawn so from the start.
TEST_F(Win32DialogTest, AWindowOpenedWithoutActivationShowsSaveAsTheDefault) {
    Win32Dialog dialog;
    dialog.session().raiseLoad();
    ::ShowWindow(dialog.window().handle(), SW_SHOWNOACTIVATE);
    testing_support::pumpMessages(dialog.window());
    ASSERT_EQ(dialog.focused(), "(none)");
    const auto typeOf = [&](std::string_view name) {
        return ::GetWindowLongPtrW(dialog.control(name), GWL_STYLE) & BS_TYPEMASK;
    };
    EXPECT_EQ(typeOf("Command1"), BS_DEFPUSHBUTTON);
    EXPECT_EQ(typeOf("Command2"), BS_PUSHBUTTON);
    // The default button's border differs from a plain one's.
    const testing_support::ClientPicture picture(dialog.window().handle(),
                                                 PRF_CLIENT | PRF_ERASEBKGND);
    const auto leftEdge = [&](std::string_view name) {
        const RECT place = dialog.window().placement(name);
        return picture.at(place.left, (place.top + place.bottom) / 2);
    };
    EXPECT_NE(leftEdge("Command1"), leftEdge("Command2"));
}

}  // namespace

// The UI-state messages the form's window receives, as the dialog manager
// would send them to a dialog: each as (action, flags).
class UiStateMessages {
public:
    UiStateMessages() {
        hook_ = ::SetWindowsHookExW(WH_CALLWNDPROC, &UiStateMessages::record, nullptr,
                                    ::GetCurrentThreadId());
    }
    ~UiStateMessages() { ::UnhookWindowsHookEx(hook_); }
    UiStateMessages(const UiStateMessages&) = delete;
    UiStateMessages& operator=(const UiStateMessages&) = delete;

    // Those sent to the window since the last call, oldest first.
    std::vector<std::pair<UINT, WPARAM>> take(HWND window) {
        std::vector<std::pair<UINT, WPARAM>> taken;
        for (const Sent& sent : sent_) {
            if (sent.window == window) {
                taken.emplace_back(sent.message, sent.wParam);
            }
        }
        sent_.clear();
        return taken;
    }

private:
    struct Sent {
        HWND window;
        UINT message;
        WPARAM wParam;
    };

    static LRESULT CALLBACK record(int code, WPARAM wParam, LPARAM lParam) {
        const auto* message = reinterpret_cast<const CWPSTRUCT*>(lParam);
        if (code == HC_ACTION &&
            (message->message == WM_CHANGEUISTATE || message->message == WM_UPDATEUISTATE)) {
            sent_.push_back({message->hwnd, message->message, message->wParam});
        }
        return ::CallNextHookEx(nullptr, code, wParam, lParam);
    }

    static inline std::vector<Sent> sent_;
    HHOOK hook_ = nullptr;
};

// Wine 8 keeps no UI state (its controls draw their focus rectangles
// always), so what the window asks for is checked, not what it shows; on
// Windows the window tests see the pixels too. The test program runs with
// Windows' default setting: cues hidden until the keyboard is used.
TEST_F(Win32DialogTest, TheFocusIsHiddenUntilAKeyMovesItAsInADialog) {
    UiStateMessages messages;
    writeBytes(kFile, fieldBytes({640, 480, 2, 0, 0, 0, 0}));
    Win32Dialog dialog;
    dialog.start();
    const HWND window = dialog.window().handle();
    const std::pair<UINT, WPARAM> initialize{WM_UPDATEUISTATE, MAKEWPARAM(UIS_INITIALIZE, 0)};
    const std::pair<UINT, WPARAM> showFocus{WM_CHANGEUISTATE,
                                            MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS)};
    const auto taken = messages.take(window);
    EXPECT_EQ(std::count(taken.begin(), taken.end(), initialize), 1) << "as the window was made";
    EXPECT_EQ(std::count(taken.begin(), taken.end(), showFocus), 0) << "as the window was made";
    dialog.click("Check1");
    EXPECT_EQ(messages.take(window), (std::vector<std::pair<UINT, WPARAM>>{})) << "after a click";
    dialog.key(VK_TAB);
    const auto afterTab = messages.take(window);
    EXPECT_EQ(std::count(afterTab.begin(), afterTab.end(), showFocus), 1) << "after a Tab";
    // The keys go back to "Animated Textures", on to "Multi palette" and down
    // to "Complete palette".
    dialog.key(VK_TAB, toolkit::Modifiers::Shift);
    dialog.key(VK_TAB, toolkit::Modifiers::Shift);
    dialog.key(VK_DOWN);
    ASSERT_EQ(dialog.focused(), "Option7");
    const auto afterMoves = messages.take(window);
    EXPECT_EQ(std::count(afterMoves.begin(), afterMoves.end(), showFocus), 3)
        << "after two Back-Tabs and Down";
}

// The columns and rows where a control's first mark from its left edge is
// drawn: the indicator, which a gap parts from the caption.
RECT firstMark(const testing_support::ClientPicture& picture, const RECT& place,
               COLORREF background) {
    RECT mark{place.right, place.bottom, place.left, place.top};
    for (int x = place.left; x < place.right; ++x) {
        bool column = false;
        for (int y = place.top; y < place.bottom; ++y) {
            if (picture.at(x, y) != background) {
                mark = {std::min<LONG>(mark.left, x), std::min<LONG>(mark.top, y),
                        std::max<LONG>(mark.right, x + 1), std::max<LONG>(mark.bottom, y + 1)};
                column = true;
            }
        }
        if (!column && mark.right > mark.left) {
            break;
        }
    }
    return mark;
}

// The system draws each option's and check box's indicator; the captions
// beside it were measured against the size the form description gives, at
// the screen's density (run at 96 and 192 dots per inch).
TEST_F(Win32DialogTest, EveryIndicatorIsDrawnAtTheDescribedSize) {
    Win32Dialog dialog;
    dialog.start();
    const int dpi = static_cast<int>(dialog.window().dpi());
    if (const char* asked = std::getenv("VARDEL_EXPECTED_DPI")) {
        ASSERT_EQ(dpi, std::atoi(asked)) << "the screen's density";
    }
    const int expected = toolkit::indicatorPixels(dialog.session().form(), dpi);
    const testing_support::ClientPicture picture(dialog.window().handle(),
                                                 PRF_CLIENT | PRF_ERASEBKGND);
    for (const auto& control : dialog.session().form().controls) {
        if (control.kind != ControlKind::OptionButton && control.kind != ControlKind::CheckBox) {
            continue;
        }
        SCOPED_TRACE(std::string(control.name) + " at " + std::to_string(dpi) + " dpi");
        const RECT mark = firstMark(picture, dialog.window().placement(control.name),
                                    ::GetSysColor(COLOR_BTNFACE));
        // Wine draws its boxes and circles a pixel inside their box, as
        // Fusion draws its circles; a pixel is a logical one at 96 dpi.
        const int slack = dpi / 96;
        for (const LONG side : {mark.right - mark.left, mark.bottom - mark.top}) {
            EXPECT_LE(side, expected) << mark.left << ", " << mark.top;
            EXPECT_GE(side, expected - slack) << mark.left << ", " << mark.top;
        }
    }
}

namespace {

// The window grows with the desktop's text, the system's message font: by
// its size over 9 points where it is larger, and not at all at 9 points or
// less (wine's own is 8.25). A run that sets the font names its size
// (VARDEL_EXPECTED_MESSAGE_POINTS), which the system must report, or the
// run would prove nothing.
TEST_F(Win32DialogTest, TheWindowGrowsByTheMessageFontOverNinePoints) {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    ASSERT_TRUE(::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0));
    const HDC screen = ::GetDC(nullptr);
    const int systemDpi = ::GetDeviceCaps(screen, LOGPIXELSY);
    ::ReleaseDC(nullptr, screen);
    const double points = std::abs(metrics.lfMessageFont.lfHeight) * 72.0 / systemDpi;
    if (const char* asked = std::getenv("VARDEL_EXPECTED_MESSAGE_POINTS")) {
        ASSERT_NEAR(points, std::atof(asked), 0.01) << "the system's message font";
    }
    Win32Dialog dialog;
    dialog.start();
    const double growth = std::max(1.0, points / 9.0);
    const double pixelsPerTwip = systemDpi / 1440.0 * growth;
    const toolkit::FormDescription& form = dialog.session().form();
    RECT client;
    ::GetClientRect(dialog.window().handle(), &client);
    EXPECT_NEAR(client.right, form.clientWidth * pixelsPerTwip, 1.0);
    EXPECT_NEAR(client.bottom, form.clientHeight * pixelsPerTwip, 1.0);
    LOGFONTW font{};
    ASSERT_TRUE(::GetObjectW(dialog.window().font(), sizeof font, &font));
    EXPECT_NEAR(-font.lfHeight, form.font.points * 20 * pixelsPerTwip, 1.0);
    EXPECT_STREQ(font.lfFaceName, L"MS Shell Dlg 2");
}

}  // namespace
