// runForm as the program runs it: a failure at start-up is reported in an
// error box and on stderr, the window is never shown, and the status is 1.
#include <algorithm>
#include <string>
#include <vector>

#include <windows.h>

#include <gtest/gtest.h>

#include "dialog/form1.h"
#include "support/captured_stderr.h"
#include "support/scratch_directory.h"
#include "toolkit/run_form.h"

namespace {

using testing_support::Bytes;
using testing_support::fieldBytes;
using testing_support::readBytes;
using testing_support::writeBytes;

// Every window activated while runForm runs; the error box is read and
// answered as a user would, with OK.
struct Activations {
    std::vector<std::wstring> classes;
    std::wstring boxText;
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

LRESULT CALLBACK watchActivations(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_ACTIVATE) {
        const auto window = reinterpret_cast<HWND>(wParam);
        activations->classes.push_back(classOf(window));
        // A message box shows its text in a static control of id 0xFFFF.
        if (const HWND text = ::GetDlgItem(window, 0xFFFF); text && textOf(window) == L"Vardel D3D PSEmu Pro renderer") {
            activations->boxText = textOf(text);
            ::PostMessageW(window, WM_COMMAND, IDOK, 0);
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
    const std::string written =
        testing_support::capturedStderr([&] { status = toolkit::runForm(form.session(), *backend, "vardel-config"); });

    const std::string failure =
        "could not load \"VrdelD3D.vdl\": \"Animated Textures\" is 3, but a check box can only be 0 (unchecked), "
        "1 (checked) or 2 (grayed)";
    EXPECT_EQ(status, 1);
    EXPECT_EQ(written, "vardel-config: error: " + failure + "\n");
    EXPECT_EQ(seen_.boxText, std::wstring(failure.begin(), failure.end()));
    // The error box, a dialog box of the system's class, is activated; the
    // form's own window never is.
    ASSERT_FALSE(seen_.classes.empty()) << "no window was activated: the error box never showed";
    EXPECT_EQ(seen_.classes.front(), L"#32770");
    EXPECT_EQ(std::count(seen_.classes.begin(), seen_.classes.end(), L"VardelFormWindow"), 0);
    EXPECT_EQ(readBytes("VrdelD3D.vdl"), bytes);
}

}  // namespace
