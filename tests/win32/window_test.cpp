// What only the Win32 window does: native control states, the focus-click of
// real Windows' radio buttons, the focus across activation, the keys of
// Windows itself, and the default button's look before any focus.
#include <windows.h>

#include <commctrl.h>

#include <ostream>
#include <set>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "support/scratch_directory.h"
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
    const auto shown = [&](std::string_view name) { return ::SendMessageW(dialog.control(name), BM_GETCHECK, 0, 0); };
    EXPECT_EQ(shown("Option3"), BST_CHECKED);
    EXPECT_EQ(shown("Option8"), BST_CHECKED);
    EXPECT_EQ(shown("Option1"), BST_UNCHECKED);
    EXPECT_EQ(shown("Check1"), BST_INDETERMINATE);
    EXPECT_EQ(shown("Check2"), BST_UNCHECKED);
    EXPECT_EQ(shown("Check3"), BST_CHECKED);
}

// The styles tell the dialog manager and accessibility tools where the Tab
// stops are: each group's selected option, whoever selected it.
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
LRESULT CALLBACK clickOnFocus(HWND button, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
    const LRESULT result = ::DefSubclassProc(button, message, wParam, lParam);
    if (message == WM_SETFOCUS && ::SendMessageW(button, BM_GETCHECK, 0, 0) == BST_UNCHECKED) {
        ::SendMessageW(::GetParent(button), WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(button), BN_CLICKED),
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
            EXPECT_EQ(dialog_.session().controls().optionValue(control.name), control.name == "Option10")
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
    const HWND other = ::CreateWindowExW(0, L"STATIC", L"other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 100, 100,
                                         nullptr, nullptr, nullptr, nullptr);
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
    const auto withTheKey = [&](UINT virtualKey) { dialog.press(Keystroke{virtualKey, {GetParam().virtualKey}}); };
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
                         ::testing::Values(WindowsKey{"Left", VK_LWIN}, WindowsKey{"Right", VK_RWIN}),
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
    const testing_support::ClientPicture picture(dialog.window().handle(), PRF_CLIENT | PRF_ERASEBKGND);
    const auto leftEdge = [&](std::string_view name) {
        const RECT place = dialog.window().placement(name);
        return picture.at(place.left, (place.top + place.bottom) / 2);
    };
    EXPECT_NE(leftEdge("Command1"), leftEdge("Command2"));
}

}  // namespace
