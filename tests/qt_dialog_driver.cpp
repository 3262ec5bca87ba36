#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include "support/dialog_driver.h"
#include "support/qt_dialog.h"
#include "toolkit/qt/dialog_style.h"

namespace testing_support {
namespace {

class QtDialogDriver final : public DialogDriver {
public:
    void start() override { dialog_.start(); }
    bool shown() override { return dialog_.window().isVisible(); }
    void click(std::string_view name) override { dialog_.click(name); }
    void focus(std::string_view name) override { dialog_.window().widget(name)->setFocus(); }

    void keyDown(UserKey key, toolkit::Modifiers held) override {
        QTest::keyPress(target(), qtKey(key), modifiersOf(key, held));
    }
    void keyUp(UserKey key, toolkit::Modifiers held) override {
        QTest::keyRelease(target(), qtKey(key), modifiersOf(key, held));
    }
    // Qt passes the repeat of a held key on as a release and a press, both
    // marked as the repeat's.
    void keyRepeat(UserKey key) override {
        const Qt::KeyboardModifiers modifiers = modifiersOf(key, toolkit::Modifiers::None);
        for (const QEvent::Type type : {QEvent::KeyRelease, QEvent::KeyPress}) {
            QKeyEvent event(type, qtKey(key), modifiers, QString(), true);
            QApplication::sendEvent(target(), &event);
        }
    }

    static Qt::KeyboardModifiers modifiersOf(UserKey key, toolkit::Modifiers held) {
        Qt::KeyboardModifiers modifiers =
            key == UserKey::BackTab ? Qt::ShiftModifier : Qt::NoModifier;
        modifiers.setFlag(Qt::ShiftModifier, modifiers.testFlag(Qt::ShiftModifier) ||
                                                 toolkit::anyHeld(held, toolkit::Modifiers::Shift));
        modifiers.setFlag(Qt::ControlModifier, toolkit::anyHeld(held, toolkit::Modifiers::Ctrl));
        modifiers.setFlag(Qt::AltModifier, toolkit::anyHeld(held, toolkit::Modifiers::Alt));
        modifiers.setFlag(Qt::MetaModifier, toolkit::anyHeld(held, toolkit::Modifiers::Meta));
        modifiers.setFlag(Qt::KeypadModifier, key == UserKey::KeypadEnter);
        return modifiers;
    }

    // QTest's keys go to the focused widget, as the platform's would.
    QWidget* target() {
        QWidget* focus = QApplication::focusWidget();
        return focus ? focus : &dialog_.window();
    }

    std::string focused() override {
        const QWidget* focus = QApplication::focusWidget();
        return focus ? focus->objectName().toStdString() : "(none)";
    }

    std::vector<std::string> drawnAsDefault() override {
        std::vector<std::string> buttons;
        for (const toolkit::ControlDescription& control : session().form().controls) {
            const auto* push = qobject_cast<QPushButton*>(dialog_.window().widget(control.name));
            if (push && push->isDefault()) {
                buttons.emplace_back(control.name);
            }
        }
        return buttons;
    }

    // On X11 the picture is the server's own pixels, once Qt has sent them what it had to
    // draw. A Wayland client cannot read the compositor's, and the offscreen
    // platform has none: there Qt draws the window afresh, as for the screen.
    std::optional<WindowPicture> picture() override {
        QWidget& window = dialog_.window();
        window.repaint();  // This draws and sends what is pending now.
        QCoreApplication::processEvents();
        const QImage image = (QGuiApplication::platformName() == "xcb"
                                  ? window.screen()->grabWindow(window.winId()).toImage()
                                  : window.grab().toImage())
                                 .convertToFormat(QImage::Format_RGB32);
        WindowPicture picture{image.width(), image.height(), {}};
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                picture.pixels.push_back(image.pixel(x, y) & 0xFFFFFFu);
            }
        }
        return picture;
    }

    // Places are in logical pixels at the form's density (96 per inch, more
    // for a larger desktop text), times the window's scale.
    toolkit::PixelRect pictured(std::string_view name) override {
        const int scale = static_cast<int>(dialog_.window().devicePixelRatio());
        const toolkit::PixelRect place =
            toolkit::rectInForm(session().form(), toolkit::controlNamed(session().form(), name),
                                toolkit::qt::formDpi());
        return {place.left * scale, place.top * scale, place.width * scale, place.height * scale};
    }

    void closeByWindowSystem() override { dialog_.window().close(); }
    toolkit::FormSession& session() override { return dialog_.session(); }

private:
    static Qt::Key qtKey(UserKey key) {
        switch (key) {
        case UserKey::Tab:
            return Qt::Key_Tab;
        case UserKey::BackTab:
            return Qt::Key_Backtab;
        case UserKey::Space:
            return Qt::Key_Space;
        case UserKey::Return:
            return Qt::Key_Return;
        case UserKey::KeypadEnter:
            return Qt::Key_Enter;
        case UserKey::Escape:
            return Qt::Key_Escape;
        case UserKey::Up:
            return Qt::Key_Up;
        case UserKey::Down:
            return Qt::Key_Down;
        case UserKey::Left:
            return Qt::Key_Left;
        case UserKey::Right:
            return Qt::Key_Right;
        }
        return Qt::Key_unknown;
    }

    QtDialog dialog_;
};

}  // namespace

std::unique_ptr<DialogDriver> makeDialogDriver() { return std::make_unique<QtDialogDriver>(); }

}  // namespace testing_support
