#pragma once

#include <memory>
#include <string_view>

#include "dialog/form1.h"
#include "toolkit/qt/form_window.h"

namespace testing_support {

// A user's left click on a control of the window, where a user aims.
void clickOn(const toolkit::qt::FormWindow& window, const toolkit::FormDescription& form,
             std::string_view name);

// Form1 in a real Qt window, started as the program starts it.
class QtDialog {
public:
    QtDialog();
    ~QtDialog();
    QtDialog(const QtDialog&) = delete;
    QtDialog& operator=(const QtDialog&) = delete;

    // Raises the load event, then shows the window unless loading ended it.
    void start();
    void click(std::string_view name);

    toolkit::FormSession& session() { return form_.session(); }
    toolkit::qt::FormWindow& window() { return window_; }
    bool endedByTheWindow() const { return ended_; }

private:
    dialog::Form1 form_;
    bool ended_ = false;
    toolkit::qt::FormWindow window_;
};

}  // namespace testing_support
