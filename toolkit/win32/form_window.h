#pragma once

#include <memory>
#include <string_view>
#include <type_traits>
#include <vector>

#include <windows.h>

#include "toolkit/form_session.h"
#include "toolkit/placement.h"

namespace toolkit::win32 {

// BM_GETCHECK's states are ours by number; these say so where it matters.
WPARAM toNativeCheck(CheckValue value);
CheckValue fromNativeCheck(LRESULT state);

// Unhooks the window from its object first, so that no message sent while
// it is destroyed reaches an object already gone.
struct WindowDestroyer {
    void operator()(HWND window) const {
        ::SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        ::DestroyWindow(window);
    }
};
struct FontDeleter {
    void operator()(HFONT font) const { ::DeleteObject(font); }
};
using OwnedWindow = std::unique_ptr<std::remove_pointer_t<HWND>, WindowDestroyer>;
using OwnedFont = std::unique_ptr<std::remove_pointer_t<HFONT>, FontDeleter>;

// A form as a top-level window built from its description. Every control is
// a child of the form, created in Tab order, and the form paints the frames
// itself in description order, each filled, so a later frame is in front.
// The session holds every state and decides what each key does: the native
// controls only show the states and pass the user's clicks and keys on. The
// window lives as long as this object.
class FormWindow {
public:
    explicit FormWindow(FormSession& session);
    ~FormWindow();
    FormWindow(const FormWindow&) = delete;
    FormWindow& operator=(const FormWindow&) = delete;

    HWND handle() const { return window_.get(); }
    // The native control made for a control of the description; frames,
    // being painted by the form, have none.
    HWND control(std::string_view name) const;
    // The control's place in client pixels, frames included.
    RECT placement(std::string_view name) const;
    HFONT font() const { return font_.get(); }
    UINT dpi() const { return dpi_; }

    // Shows and activates the window, with the focus on its first Tab stop.
    void show();

    // The keys of a queued message: those the core decides, then the
    // dialog manager's for the rest (Space). Returns false for a message it
    // leaves alone.
    bool handleDialogKeys(MSG& message);

private:
    static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK optionProc(HWND option, UINT message, WPARAM wParam, LPARAM lParam,
                                       UINT_PTR id, DWORD_PTR self);
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);

    void createControls();
    void layOut(UINT dpi);  // again, at a new density
    SIZE windowSize(UINT dpi) const;
    void fitClientArea();
    void paintFrames(HDC dc) const;
    void onCommand(HWND from, int code);
    bool userKey(const MSG& message);
    void showState(const ControlDescription& control);
    void applyTabStops(std::string_view frame);
    void keepFocusAcrossActivation(bool active);
    std::string_view described(HWND control) const;

    FormSession& session_;
    OwnedWindow window_;
    std::vector<HWND> controls_;  // by row of the description; null for frames
    OwnedFont font_;
    UINT dpi_ = USER_DEFAULT_SCREEN_DPI;
    bool userReleasing_ = false;  // inside an option's mouse or Space release
    HWND focusWhenInactive_ = nullptr;
};

}  // namespace toolkit::win32
