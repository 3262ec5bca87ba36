#include "support/qt_dialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPushButton>
#include <QTest>

namespace testing_support {

void clickOn(QWidget* control) {
    const QPoint target = qobject_cast<QPushButton*>(control) ? control->rect().center()
                                                               : QPoint(6, control->height() / 2);
    QTest::mouseClick(control, Qt::LeftButton, Qt::NoModifier, target);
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

void QtDialog::click(std::string_view name) { clickOn(window_.widget(name)); }

}  // namespace testing_support
