#include "support/qt_dialog.h"

#include <QTest>
#include <stdexcept>

#include "toolkit/placement.h"

namespace testing_support {

void clickOn(const toolkit::qt::FormWindow& window, const toolkit::FormDescription& form, std::string_view name) {
    constexpr int kLogicalDpi = 96;
    const toolkit::ControlDescription& control = toolkit::controlNamed(form, name);
    const toolkit::PixelPoint point = toolkit::clickPoint(form, control, kLogicalDpi);
    const toolkit::PixelRect place = toolkit::rectInForm(form, control, kLogicalDpi);
    QTest::mouseClick(window.widget(name), Qt::LeftButton, Qt::NoModifier,
                      QPoint(point.x - place.left, point.y - place.top));
}

QtDialog::QtDialog() : window_(form_.session(), [this] { ended_ = true; }) {}

void QtDialog::start() {
    form_.session().raiseLoad();
    if (!form_.session().ended()) {
        window_.show();
        window_.activateWindow();
        // Key events reach only the active window. Activation arrives as a
        // queued window-system event offscreen, and on Wayland once the
        // compositor gives the window the keyboard, which Qt cannot ask for.
        if (!QTest::qWaitFor([this] { return window_.isActiveWindow(); }, 20000)) {
            throw std::runtime_error("the dialog's window did not become active");
        }
    }
}

void QtDialog::click(std::string_view name) { clickOn(window_, form_.session().form(), name); }

}  // namespace testing_support
