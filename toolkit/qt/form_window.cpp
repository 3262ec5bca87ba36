#include "toolkit/qt/form_window.h"

#include <array>
#include <stdexcept>

#include <QCheckBox>
#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>

#include "toolkit/mirror.h"
#include "toolkit/native_table.h"
#include "toolkit/placement.h"
#include "toolkit/qt/dialog_style.h"
#include "toolkit/qt/frame.h"
#include "toolkit/qt/logical_pixels.h"
#include "toolkit/qt/text.h"
#include "toolkit/qt/user_clicked.h"

namespace toolkit::qt {
namespace {

constexpr std::array<NativePair<int, Key>, 10> kKeys = {{
    {Qt::Key_Tab, Key::Tab},
    {Qt::Key_Backtab, Key::Backtab},
    {Qt::Key_Up, Key::Up},
    {Qt::Key_Down, Key::Down},
    {Qt::Key_Left, Key::Left},
    {Qt::Key_Right, Key::Right},
    {Qt::Key_Return, Key::Enter},
    {Qt::Key_Enter, Key::Enter},
    {Qt::Key_Escape, Key::Escape},
    {Qt::Key_Space, Key::Space},
}};

constexpr std::array<NativePair<Qt::KeyboardModifier, Modifiers>, 4> kModifiers = {{
    {Qt::ShiftModifier, Modifiers::Shift},
    {Qt::ControlModifier, Modifiers::Ctrl},
    {Qt::AltModifier, Modifiers::Alt},
    {Qt::MetaModifier, Modifiers::Meta},
}};

constexpr std::array<NativePair<Qt::CheckState, CheckValue>, 3> kCheckStates = {{
    {Qt::Unchecked, kUnchecked},
    {Qt::Checked, kChecked},
    {Qt::PartiallyChecked, kGrayed},
}};

// An auto-exclusive radio button ignores being unchecked directly.
void setOptionShown(QAbstractButton& option, bool selected) {
    if (selected || !option.isChecked()) {
        option.setChecked(selected);
        return;
    }
    option.setAutoExclusive(false);
    option.setChecked(false);
    option.setAutoExclusive(true);
}

void useDecorations(QDialog& window, const FormDescription& form) {
    Qt::WindowFlags flags =
        Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
    flags.setFlag(Qt::WindowMinimizeButtonHint, form.decorations.minimizeBox);
    flags.setFlag(Qt::WindowMaximizeButtonHint, form.decorations.maximizeBox);
    window.setWindowFlags(flags);
    const QSize size = toQRect(clientRect(form, formDpi())).size();
    if (form.decorations.resizable) {
        window.resize(size);
    } else {
        window.setFixedSize(size);
    }
}

// The window opens where the core places it, on the screen the pointer is
// on, as Qt's own dialogs choose. Its frame is unknown until the window is
// mapped, so the size placed is the window's own.
void placeFirst(QWidget& window) {
    QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
    if (screen == nullptr) {
        screen = QGuiApplication::primaryScreen();
    }
    if (screen == nullptr) {
        return;
    }
    const QRect area = screen->availableGeometry();
    const PixelPoint corner = firstWindowCorner({area.x(), area.y(), area.width(), area.height()},
                                                {window.width(), window.height()});
    window.move(corner.x, corner.y);
}

}  // namespace

CheckValue fromQtCheckState(Qt::CheckState state) {
    return fromNative(kCheckStates, state, kUnchecked);
}

FormWindow::FormWindow(FormSession& session, std::function<void()> onEnded)
    : session_(session), onEnded_(std::move(onEnded)), widgets_(session.form()) {
    const FormDescription& form = session.form();
    useDecorations(*this, form);
    placeFirst(*this);
    setWindowTitle(toQString(form.title));
    // The window's own font, unlike the application's, is one a platform
    // theme leaves alone; every control inherits it.
    setFont(formFont(form.font, formDpi()));
    // The controls are created in description order, so that later frames
    // stack above earlier ones and Qt's own focus chain agrees with the Tab
    // order.
    for (const ControlDescription& control : form.controls) {
        QWidget* made =
            build(control, control.container == form.name ? this : widget(control.container));
        made->setObjectName(toQString(control.name));
        made->setGeometry(toQRect(rectInContainer(form, control, formDpi())));
        made->installEventFilter(this);
        widgets_.add(made);
    }
    showEnterButton({});
    mirrorStates(session_.controls(),
                 [this](std::size_t row, ShownState shown) { showState(row, shown.value); });
}

FormWindow::~FormWindow() { mirrorStates(session_.controls(), nullptr); }

QWidget* FormWindow::build(const ControlDescription& control, QWidget* container) {
    const QString caption = toQString(control.caption);
    const auto clicked = [this, name = control.name] { userClick(name); };
    switch (control.kind) {
    case ControlKind::Frame:
        return new Frame(caption, container);
    case ControlKind::OptionButton:
        return new UserClicked<QRadioButton>(caption, container, clicked);
    case ControlKind::CheckBox: {
        auto* box = new UserClicked<QCheckBox>(caption, container, clicked);
        box->setTristate(true);  // A loaded box may be grayed; a click never grays it.
        return box;
    }
    case ControlKind::PushButton: {
        auto* push = new QPushButton(caption, container);
        push->setAutoDefault(false);  // The session, not Qt, decides the default button.
        connect(push, &QPushButton::clicked, this, clicked);
        return push;
    }
    }
    throw std::logic_error("unknown control kind");
}

QAbstractButton* FormWindow::button(std::string_view name) const {
    return qobject_cast<QAbstractButton*>(widget(name));
}

void FormWindow::showState(std::size_t row, CheckValue shown) {
    if (auto* box = qobject_cast<QCheckBox*>(widgets_.at(row))) {
        box->setCheckState(toNative(kCheckStates, shown));
    } else {
        setOptionShown(*static_cast<QAbstractButton*>(widgets_.at(row)), shown == kChecked);
    }
}

bool FormWindow::eventFilter(QObject* watched, QEvent* event) {
    const bool key = event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease;
    if (key && userKey(static_cast<const QKeyEvent&>(*event))) {
        return true;
    }
    if (event->type() == QEvent::FocusIn) {
        showEnterButton(widgets_.nameOf(static_cast<QWidget*>(watched)));
    }
    return QDialog::eventFilter(watched, event);
}

void FormWindow::showEnterButton(std::string_view focused) {
    session_.guarded([&] {
        toolkit::showEnterButton(
            session_.controls(), focused, [this](std::size_t row, bool isDefault) {
                static_cast<QPushButton*>(widgets_.at(row))->setDefault(isDefault);
            });
    });
}

void FormWindow::keyPressEvent(QKeyEvent* event) {
    if (!userKey(*event)) {
        QDialog::keyPressEvent(event);
    }
}

void FormWindow::keyReleaseEvent(QKeyEvent* event) {
    if (!userKey(*event)) {
        QDialog::keyReleaseEvent(event);
    }
}

bool FormWindow::userKey(const QKeyEvent& event) {
    const KeyPress press{
        fromNative(kKeys, event.key(), Key::Other),
        heldOf(kModifiers,
               [&](Qt::KeyboardModifier held) { return event.modifiers().testFlag(held); }),
        event.type() == QEvent::KeyRelease, event.isAutoRepeat()};
    // A Linux window system (a window manager, a compositor) takes its own
    // keys before any client sees them.
    const bool withheld = isWithheld(session_.userKey(*this, press), WindowSystemKeys::TakenFirst);
    afterEvent();
    return withheld;
}

std::string_view FormWindow::focusedControl() const { return widgets_.nameOf(focusWidget()); }

void FormWindow::moveFocus(std::string_view name) {
    // Qt's styles frame the focus only in a window the keyboard has moved
    // it in, which Qt marks itself only when it moves the focus for a Tab.
    setAttribute(Qt::WA_KeyboardFocusChange);
    widget(name)->setFocus(Qt::TabFocusReason);
}

void FormWindow::showPressed(std::string_view name, bool pressed) {
    button(name)->setDown(pressed);
}

void FormWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!focusedControl().empty()) {
        return;
    }
    session_.guarded([this] {
        // The first focus is not framed, as in any Qt dialog.
        if (const std::string_view first = firstTabStop(session_.controls()); !first.empty()) {
            widget(first)->setFocus(Qt::ActiveWindowFocusReason);
        }
    });
}

void FormWindow::userClick(std::string_view name) {
    session_.userClick(name);
    afterEvent();
}

void FormWindow::reject() {
    session_.windowClosed();
    afterEvent();
}

void FormWindow::afterEvent() {
    if (!session_.ended()) {
        return;
    }
    // The window stays up, behind the report box if the run failed, and goes
    // with the process: Qt 6.4's Wayland client can destroy a frame callback
    // twice, and abort, when a window is hidden as the compositor answers a
    // frame.
    onEnded_();
}

}  // namespace toolkit::qt
