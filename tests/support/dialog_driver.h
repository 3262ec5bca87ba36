#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/form_session.h"
#include "toolkit/keys.h"
#include "toolkit/placement.h"

namespace testing_support {

// The keys a user presses in the dialog; KeypadEnter is the number pad's.
enum class UserKey { Tab, BackTab, Space, Return, KeypadEnter, Escape, Up, Down, Left, Right };

// A window's client area as the screen shows it, row by row, each pixel
// 0xRRGGBB.
struct WindowPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
};

// Form1 in one toolkit's real window, started as the program starts it and
// driven as a user would: clicks where a user aims, keys on the focused
// control, the window system's close.
class DialogDriver {
public:
    virtual ~DialogDriver() = default;

    // Raises the load event, then shows the window unless loading ended it.
    virtual void start() = 0;
    virtual bool shown() = 0;
    virtual void click(std::string_view name) = 0;
    virtual void focus(std::string_view name) = 0;
    // A key pressed and released on the focused control, with these
    // modifiers held.
    void key(UserKey key, toolkit::Modifiers held = toolkit::Modifiers::None) {
        keyDown(key, held);
        keyUp(key, held);
    }
    virtual void keyDown(UserKey key, toolkit::Modifiers held) = 0;
    virtual void keyUp(UserKey key, toolkit::Modifiers held) = 0;
    // What the keyboard's repeat makes of a key held down, as the platform
    // has it.
    virtual void keyRepeat(UserKey key) = 0;
    // The control holding the focus, by its description's name.
    virtual std::string focused() = 0;
    // The push buttons drawn as the default, in description order.
    virtual std::vector<std::string> drawnAsDefault() = 0;
    // The window as the user sees it now, once what it has to draw is
    // drawn; none from a driver that shows no window.
    virtual std::optional<WindowPicture> picture() = 0;
    // Where the named control lies in the picture, in its pixels.
    virtual toolkit::PixelRect pictured(std::string_view name) = 0;
    // Why the platform frames the focus from the start whatever the window
    // asks, if it does.
    virtual std::optional<std::string> focusFramedFromTheStart() { return std::nullopt; }
    // Why the platform's own focus mark is kept rather than one of the
    // program's, drawn solid and of a contrast anyone can see, if it is.
    virtual std::optional<std::string> systemFocusMark() { return std::nullopt; }
    virtual void closeByWindowSystem() = 0;
    virtual toolkit::FormSession& session() = 0;
};

// Each test program that runs the window tests links one of these.
std::unique_ptr<DialogDriver> makeDialogDriver();

}  // namespace testing_support
