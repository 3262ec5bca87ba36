#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/form_session.h"
#include "toolkit/keys.h"

namespace testing_support {

// The keys a user presses in the dialog; KeypadEnter is the number pad's.
enum class UserKey { Tab, BackTab, Space, Return, KeypadEnter, Escape, Up, Down, Left, Right };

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
    // A key on the focused control, with these modifiers held.
    virtual void key(UserKey key, toolkit::Modifiers held = toolkit::Modifiers::None) = 0;
    // The control holding the focus, by its description's name.
    virtual std::string focused() = 0;
    // The push buttons drawn as the default, in description order.
    virtual std::vector<std::string> drawnAsDefault() = 0;
    virtual void closeByWindowSystem() = 0;
    virtual toolkit::FormSession& session() = 0;
};

// Each test program that runs the window tests links one of these.
std::unique_ptr<DialogDriver> makeDialogDriver();

}  // namespace testing_support
