#include <optional>
#include <string>

#include <windows.h>

#include "toolkit/form_session.h"
#include "toolkit/win32/form_window.h"
#include "toolkit/win32/text.h"

namespace toolkit {
namespace {

void reportOnStderr(const std::string& failure) {
    const HANDLE stderrHandle = ::GetStdHandle(STD_ERROR_HANDLE);
    // A windowed program started from Explorer has none.
    if (stderrHandle == nullptr || stderrHandle == INVALID_HANDLE_VALUE) {
        return;
    }
    const std::string line = "vardel-config: error: " + failure + "\n";
    DWORD written = 0;
    ::WriteFile(stderrHandle, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
}

// The run-time error report, over the window when it is up.
int finish(const FormDescription& form, const std::string& failure, HWND owner) {
    if (failure.empty()) {
        return 0;
    }
    reportOnStderr(failure);
    ::MessageBoxW(owner, win32::widen(failure).c_str(), win32::widen(form.title).c_str(), MB_OK | MB_ICONERROR);
    return 1;
}

void handleEventsUntilEnded(const FormSession& session, win32::FormWindow& window) {
    MSG message;
    while (!session.ended() && window.failure().empty() && ::GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (!window.handleDialogKeys(message)) {
            ::TranslateMessage(&message);
            ::DispatchMessageW(&message);
        }
    }
}

}  // namespace

int runForm(FormSession& session) {
    std::optional<win32::FormWindow> window;
    try {
        window.emplace(session);
    } catch (const std::exception& error) {
        return finish(session.form(), error.what(), nullptr);
    }
    session.raiseLoad();
    if (!session.ended()) {
        window->show();
        handleEventsUntilEnded(session, *window);
    }
    const std::string& failure = session.failure().empty() ? window->failure() : session.failure();
    const HWND owner = ::IsWindowVisible(window->handle()) ? window->handle() : nullptr;
    return finish(session.form(), failure, owner);
}

}  // namespace toolkit
