#include "support/qt_dialog.h"

#include <QGuiApplication>
#include <QTest>
#include <QWindow>
#include <stdexcept>

#include "toolkit/placement.h"

namespace testing_support {

void clickOn(const toolkit::qt::FormWindow& window, const toolkit::FormDescription& form,
             std::string_view name) {
    constexpr int kLogicalDpi = 96;
    const toolkit::ControlDescription& control = toolkit::controlNamed(form, name);
    const toolkit::PixelPoint point = toolkit::clickPoint(form, control, kLogicalDpi);
    const toolkit::PixelRect place = toolkit::rectInForm(form, control, kLogicalDpi);
    QTest::mouseClick(window.widget(name), Qt::LeftButton, Qt::NoModifier,
                      QPoint(point.x - place.left, point.y - place.top));
}

namespace {

// Notes when Qt delivers a window's next update request.
class UpdateRequestSeen final : public QObject {
public:
    bool seen = false;

    bool eventFilter(QObject*, QEvent* event) override {
        seen = seen || event->type() == QEvent::UpdateRequest;
        return false;
    }
};

// Qt 6.4's Wayland client (Debian 12) can release a window's frame callback
// twice when the window goes while the compositor's answer to its last frame
// is still on its way, and libwayland then aborts the program. Qt delivers an
// update request only once that answer has come, so the window waits for one
// first, within bounds.
void awaitLastFrame(QWidget& window) {
    QWindow* const handle = window.windowHandle();
    if (QGuiApplication::platformName() != "wayland" || !handle || !window.isVisible()) {
        return;
    }
    UpdateRequestSeen filter;
    handle->installEventFilter(&filter);
    handle->requestUpdate();
    static_cast<void>(QTest::qWaitFor([&filter] { return filter.seen; }, 2000));
    handle->removeEventFilter(&filter);
}

}  // namespace

QtDialog::QtDialog() : window_(form_.session(), [this] { ended_ = true; }) {}

QtDialog::~QtDialog() { awaitLastFrame(window_); }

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
