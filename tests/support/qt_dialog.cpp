#include "support/qt_dialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTest>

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
        QApplication::setActiveWindow(&window_);
    }
}

void QtDialog::click(std::string_view name) { clickOn(window_, form_.session().form(), name); }

}  // namespace testing_support
