#pragma once

#include <string_view>
#include <vector>

#include <windows.h>

#include "toolkit/form_session.h"
#include "toolkit/mirror.h"
#include "toolkit/native_controls.h"
#include "toolkit/win32/dpi.h"
#include "toolkit/win32/owned_font.h"
#include "toolkit/win32/owned_window.h"

namespace toolkit::win32 {

// How the native controls show the core's check states.
CheckValue fromNativeCheck(LRESULT state);

// A form as a top-level window built from its description. Every control is
// a child of the form, created in Tab order, which is also the z-order; the
// frames are group boxes, each before its own controls. The session holds every state and
// decides what each key does: the native controls only show the states and
// pass the user's clicks and keys on. The window lives as long as this
// object.
class FormWindow final : private FocusSite {
public:
    explicit FormWindow(FormSession& session);
    ~FormWindow();
    FormWindow(const FormWindow&) = delete;
    FormWindow& operator=(const FormWindow&) = delete;

    HWND handle() const { return window_.get(); }
    // The native control made for a control of the description.
    HWND control(std::string_view name) const { return controls_[name]; }
    // The control's place in client pixels, frames included.
    RECT placement(std::string_view name) const;
    HFONT font() const { return font_.get(); }
    // The density the form is laid out at: the window's, grown with the
    // desktop's text.
    UINT dpi() const { return dpi_; }

    // Shows and activates the window, with the focus on its first Tab stop.
    void show();

    // A queued message, before the dialog manager's: every key press and
    // release goes to the session, and those it withholds go no further.
    // Returns false for a message it leaves to the loop.
    bool handleDialogKeys(MSG& message);

private:
    static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    // Every control's: it follows the focus, and an option's mouse release.
    static LRESULT CALLBACK controlProc(HWND native, UINT message, WPARAM wParam, LPARAM lParam);
    // Every frame's: its group box keeps its drawing off the controls and
    // frames after it.
    static LRESULT CALLBACK frameProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);

    void createControl(std::size_t row);
    // The places of the controls after a frame's group box in z-order, in
    // the box's client coordinates.
    std::vector<RECT> placesAfter(HWND box) const;
    // Places the controls, gives them the font and fits the client area to
    // the form, for a window of this density.
    void layOut(UINT windowDpi);
    void onCommand(HWND from, int code);
    void showState(std::size_t row, ShownState shown);
    // The button Enter would press with the focus on the named control is
    // drawn as the default.
    void showEnterButton(std::string_view focused);
    void keepFocusAcrossActivation(bool active);
    std::string_view focusedControl() const override;
    void moveFocus(std::string_view name) override;
    void showPressed(std::string_view name, bool pressed) override;

    FormSession& session_;
    NativeControls<HWND> controls_;
    OwnedFont font_;
    UINT dpi_ = kDefaultDpi;
    WNDPROC buttonProc_ = nullptr;        // the button class's, behind ours
    bool userReleasing_ = false;          // inside a control's mouse release
    std::string_view focusWhenInactive_;  // empty: none of the form's controls
    // The window is declared last, so that it and its controls go first,
    // while everything their last messages reach (the font among it) is
    // still there.
    OwnedWindow window_;
};

}  // namespace toolkit::win32
