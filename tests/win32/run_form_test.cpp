// runForm as the program runs it: a failure at start-up is reported in an
// error box of its own and on stderr, and the window is never shown; a
// failure with the window up is reported in a box the window owns, and the
// window stays shown and disabled behind it. The status is 1.
#include <algorithm>
#include <string>
#include <system_error>
#include <vector>

#include <windows.h>

#include <gtest/gtest.h>

#include "dialog/form1.h"
#include "support/captured_stderr.h"
#include "support/faulty_file_access.h"
#include "support/scratch_directory.h"
#include "toolkit/run_form.h"

namespace {

using testing_support::Bytes;
using testing_support::fieldBytes;
using testing_support::readBytes;
using testing_support::writeBytes;

// Every window activated while runForm runs. The error box is read and,
// once its own message loop runs, answered as a user would, with OK; the
// form's window is then seen as the user sees it behind the box.
struct Activations {
    bool pressSave = false;  // as the form's window is first activated
    std::vector<std::wstring> classes;
    HWND form = nullptr;
    HWND box = nullptr;
    std::wstring boxText;
    HWND boxOwner = nullptr;
    bool formVisibleDuringReport = false;
    bool formEnabledDuringReport = false;
};

Activations* activations = nullptr;

std::wstring textOf(HWND window) {
    wchar_t text[512] = {};
    ::GetWindowTextW(window, text, 512);
    return text;
}

std::wstring classOf(HWND window) {
    wchar_t name[256] = {};
    ::GetClassNameW(window, name, 256);
    return name;
}

// A user's click on Save, as the form's message loop will take it.
void pressSave(HWND form) {
    const HWND save = ::FindWindowExW(form, nullptr, L"Button", L"Save");
    ASSERT_NE(save, nullptr);
    ::PostMessageW(save, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
    ::PostMessageW(save, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
}

void CALLBACK answerBox(HWND, UINT, UINT_PTR timer, DWORD) {
    ::KillTimer(nullptr, timer);
    activations->formVisibleDuringReport = ::IsWindowVisible(activations->form);
    activations->formEnabledDuringReport = ::IsWindowEnabled(activations->form);
    ::PostMessageW(activations->box, WM_COMMAND, IDOK, 0);
}

LRESULT CALLBACK watchActivations(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_ACTIVATE) {
        const auto window = reinterpret_cast<HWND>(wParam);
        activations->classes.push_back(classOf(window));
        if (activations->classes.back() == L"VardelFormWindow" && !activations->form) {
            activations->form = window;
            if (activations->pressSave) {
                pressSave(window);
            }
        }
        // A message box shows its text in a static control of id 0xFFFF.
        if (const HWND text = ::GetDlgItem(window, 0xFFFF);
            text && textOf(window) == L"Vardel D3D PSEmu Pro renderer") {
            activations->box = window;
            activations->boxText = textOf(text);
            activations->boxOwner = ::GetWindow(window, GW_OWNER);
            // The box disables its owner as it starts its loop: look then.
            ::SetTimer(nullptr, 0, 0, answerBox);
        }
    }
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

class RunFormTest : public testing_support::ScratchDirectoryTest {
protected:
    void SetUp() override {
        ScratchDirectoryTest::SetUp();
        activations = &seen_;
        hook_ = ::SetWindowsHookExW(WH_CBT, watchActivations, nullptr, ::GetCurrentThreadId());
        ASSERT_NE(hook_, nullptr);
    }
    void TearDown() override {
        ::UnhookWindowsHookEx(hook_);
        activations = nullptr;
        ScratchDirectoryTest::TearDown();
    }

    Activations seen_;
    HHOOK hook_ = nullptr;
};

TEST_F(RunFormTest, ABadFlagIsReportedInAnErrorBoxAndOnStderrBeforeAnyWindow) {
    const Bytes bytes = fieldBytes({640, 480, 2, 3, 0, 0, 1});
    writeBytes("VrdelD3D.vdl", bytes);
    dialog::Form1 form;
    int status = -1;
    const auto backend = toolkit::makeBackend();
    const std::string written = testing_support::capturedStderr(
        [&] { status = toolkit::runForm(form.session(), *backend, "vardel-config"); });

    EXPECT_EQ(status, 1);
    EXPECT_EQ(written, testing_support::withPath(
                           "vardel-config: error: could not load {path}: \"Animated Textures\" is "
                           "3, but a check box can only be 0 (unchecked), 1 (checked) or 2 "
                           "(grayed); the file was left as it was; correct that value, or delete "
                           "the file to start from empty settings\n"));
    const std::string box = testing_support::withPath(
        "Could not load {path}: \"Animated Textures\" is 3, but a check box can only be 0 "
        "(unchecked), 1 (checked) or 2 (grayed).\n\nThe file was left as it was.\n\nCorrect "
        "that value, or delete the file to start from empty settings.");
    EXPECT_EQ(seen_.boxText, std::wstring(box.begin(), box.end()));
    // The error box, a dialog box of the system's class, is activated; the
    // form's own window never is.
    ASSERT_FALSE(seen_.classes.empty()) << "no window was activated: the error box never showed";
    EXPECT_EQ(seen_.classes.front(), L"#32770");
    EXPECT_EQ(std::count(seen_.classes.begin(), seen_.classes.end(), L"VardelFormWindow"), 0);
    EXPECT_EQ(seen_.boxOwner, nullptr) << "the box alone has no owner";
    EXPECT_EQ(readBytes("VrdelD3D.vdl"), bytes);
}

TEST_F(RunFormTest, AFailedSaveIsReportedInABoxTheShownWindowOwnsAndIsDisabledBy) {
    const Bytes bytes = fieldBytes({640, 480, 2, 1, 0, 0, 1});
    writeBytes("VrdelD3D.vdl", bytes);
    testing_support::FaultyFileAccess files(
        {.writes = {{0, std::make_error_code(std::errc::no_space_on_device)}}});
    dialog::Form1 form(files);
    seen_.pressSave = true;
    int status = -1;
    const auto backend = toolkit::makeBackend();
    const std::string written = testing_support::capturedStderr(
        [&] { status = toolkit::runForm(form.session(), *backend, "vardel-config"); });

    EXPECT_EQ(status, 1);
    EXPECT_EQ(written, testing_support::withPath(
                           "vardel-config: error: could not write {path}: the disk is full; the "
                           "file was left as it was; free some space on the disk and start the "
                           "dialog again\n"));
    const std::string box = testing_support::withPath(
        "Could not write {path}: the disk is full.\n\nThe file was left as it was.\n\nFree some "
        "space on the disk and start the dialog again.");
    EXPECT_EQ(seen_.boxText, std::wstring(box.begin(), box.end()));
    ASSERT_NE(seen_.form, nullptr) << "the window was never shown";
    EXPECT_EQ(seen_.boxOwner, seen_.form) << "the box is not the window's own";
    EXPECT_TRUE(seen_.formVisibleDuringReport) << "the window was hidden during the report";
    EXPECT_FALSE(seen_.formEnabledDuringReport) << "the window took input during the report";
    EXPECT_EQ(readBytes("VrdelD3D.vdl"), bytes);
}

}  // namespace
