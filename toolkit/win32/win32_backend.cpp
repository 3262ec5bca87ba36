#include <memory>

#include <windows.h>

#include "toolkit/run_form.h"
#include "toolkit/win32/form_window.h"
#include "toolkit/win32/text.h"

namespace toolkit {
namespace {

class Win32Backend final : public Backend {
public:
    void build(FormSession& session, std::string_view) override {
        window_ = std::make_unique<win32::FormWindow>(session);
        session_ = &session;
    }

    void show() override { window_->show(); }

    void run() override {
        MSG message;
        while (!session_->ended() && ::GetMessageW(&message, nullptr, 0, 0) > 0) {
            if (!window_->handleDialogKeys(message)) {
                ::TranslateMessage(&message);
                ::DispatchMessageW(&message);
            }
        }
    }

    // A message box disables its owner until it is dismissed.
    void showReport(std::string_view title, std::string_view text, ReportPlacement placement) override {
        const HWND owner = placement == ReportPlacement::OverTheWindow && window_ ? window_->handle() : nullptr;
        ::MessageBoxW(owner, win32::widen(text).c_str(), win32::widen(title).c_str(), MB_OK | MB_ICONERROR);
    }

private:
    std::unique_ptr<win32::FormWindow> window_;
    FormSession* session_ = nullptr;
};

}  // namespace

// Win32 takes no options of its own.
std::unique_ptr<Backend> makeBackend(std::vector<std::string>) { return std::make_unique<Win32Backend>(); }

}  // namespace toolkit
