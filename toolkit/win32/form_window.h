#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <windows.h>

#include "toolkit/form_session.h"

namespace toolkit::win32 {

// Twips to pixels at a window's dots per inch, rounded to nearest: the one
// place where the description's geometry becomes pixels.
int twipsToPixels(int twips, UINT dpi);

// BM_GETCHECK's states are ours by number; these say so where it matters.
WPARAM toNativeCheck(CheckValue value);
CheckValue fromNativeCheck(LRESULT state);

// A form as a top-level window built from its description. Every control is
// a child of the form, created in Tab order, and the form paints the frames
// itself in description order, each filled, so a later frame is in front.
// The session holds every state: the native controls only show it and pass
// the user's clicks on. The window lives as long as this object.
class FormWindow {
public:
    explicit FormWindow(FormSession& session);
    ~FormWindow();
    FormWindow(const FormWindow&) = delete;
    FormWindow& operator=(const FormWindow&) = delete;

    HWND handle() const { return window_; }
    // The native control made for a control of the description; frames,
    // being painted by the form, have none.
    HWND control(std::string_view name) const;
    // The control's place in client pixels, frames included.
    RECT placement(std::string_view name) const;
    HFONT font() const { return font_; }
    UINT dpi() const { return dpi_; }

    // Shows and activates the window, with the focus on its first Tab stop.
    void show();

    // The dialog manager's keys for a queued message: Tab, arrows, Space,
    // Enter, Escape. Returns false for a message it leaves alone.
    bool handleDialogKeys(MSG& message);

    // A failure of the window itself, outside the session's handlers.
    const std::string& failure() const { return failure_; }

private:
    static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK optionProc(HWND option, UINT message, WPARAM wParam, LPARAM lParam,
                                       UINT_PTR id, DWORD_PTR self);
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);

    void createControls();
    void layOut(UINT dpi);
    void resizeClient(int width, int height);
    void paintFrames(HDC dc) const;
    void onCommand(int id, int code);
    void moveWithinGroup(const ControlDescription& from, bool forward);
    void showState(const ControlDescription& control);
    void applyTabStops();
    bool isTabStop(const ControlDescription& control) const;
    void keepFocusAcrossActivation(bool active);

    std::size_t indexOf(const ControlDescription& control) const;
    const ControlDescription* described(HWND control) const;

    FormSession& session_;
    HWND window_ = nullptr;
    std::vector<HWND> controls_;  // by description index; null for frames
    HFONT font_ = nullptr;
    UINT dpi_ = USER_DEFAULT_SCREEN_DPI;
    bool userReleasing_ = false;  // inside an option's mouse or Space release
    HWND focusWhenInactive_ = nullptr;
    std::string failure_;
};

}  // namespace toolkit::win32
