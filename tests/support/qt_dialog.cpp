#include "support/qt_dialog.h"

#include <QCoreApplication>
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

// Notes when Qt delivers a window's next update request, and whether any
// widget painted since it was last asked.
class FramesSeen final : public QObject {
public:
    bool updateRequested = false;
    bool painted = false;

    bool eventFilter(QObject*, QEvent* event) override {
        updateRequested = updateRequested || event->type() == QEvent::UpdateRequest;
        painted = painted || event->type() == QEvent::Paint;
        return false;
    }
};

// Qt 6.4's Wayland client (Debian 12) can release a window's frame callback
// twice when the window goes while the compositor's answer to its last frame
// is still on its way, and libwayland then aborts the program. Qt delivers an
// update request only once that answer has come. The request may itself
// paint what was left to paint, and send a frame that waits for an answer of
// its own, so the window waits, within bounds, for one that paints nothing.
void awaitLastFrame(QWidget& window) {
    QWindow* const handle = window.windowHandle();
    if (QGuiApplication::platformName() != "wayland" || !handle || !window.isVisible()) {
        return;
    }
    FramesSeen frames;
    QCoreApplication::instance()->installEventFilter(&frames);
    constexpr int kRounds = 5;
    for (int round = 0; round < kRounds; ++round) {
        frames.updateRequested = false;
        frames.painted = false;
        handle->requestUpdate();
        if (!QTest::qWaitFor([&frames] { return frames.updateRequested; }, 2000) ||
            !frames.painted) {
            break;
        }
    }
    QCoreApplication::instance()->removeEventFilter(&frames);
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
