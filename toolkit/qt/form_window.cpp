#include "toolkit/qt/form_window.h"
#include "toolkit/qt/platform.h"

#include <optional>
#include <stdexcept>

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QPainter>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleFactory>

#include "toolkit/placement.h"

namespace toolkit::qt {
namespace {

// Qt's logical pixels.
constexpr int kLogicalDpi = 96;

// The classic frame: its caption sits on the top border line, not above it,
// so the first control fits below the caption as designed. Its controls are
// placed by the description, so it needs none of QGroupBox's layout work,
// which would load fonts before the window is first shown.
class Frame final : public QWidget {
public:
    Frame(const QString& caption, QWidget* parent) : QWidget(parent), caption_(caption) {
        setAutoFillBackground(true);  // a frame in front hides what it covers
        setAccessibleName(caption);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const QFontMetrics metrics(font());
        // An etched line: shadow, with a highlight one pixel right of and
        // below it, through the middle of the caption.
        const QRect shadow(QPoint(0, metrics.height() / 2), QPoint(width() - 2, height() - 2));
        drawOutline(painter, shadow, palette().color(QPalette::Mid));
        drawOutline(painter, shadow.translated(1, 1), palette().color(QPalette::Light));
        painter.fillRect(captionRect(metrics), palette().window());
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(QPoint(kCaptionIndent + kCaptionPadding, metrics.ascent()), caption_);
    }

private:
    static constexpr int kCaptionIndent = 6;
    static constexpr int kCaptionPadding = 2;

    // Filled one-pixel strips cover whole device pixels at any scale, where
    // a stroked line straddles the pixel's edge and loses half of itself at
    // the widget's left and top.
    static void drawOutline(QPainter& painter, const QRect& outline, const QColor& colour) {
        painter.fillRect(outline.left(), outline.top(), outline.width(), 1, colour);
        painter.fillRect(outline.left(), outline.bottom(), outline.width(), 1, colour);
        painter.fillRect(outline.left(), outline.top(), 1, outline.height(), colour);
        painter.fillRect(outline.right(), outline.top(), 1, outline.height(), colour);
    }

    QRect captionRect(const QFontMetrics& metrics) const {
        return {kCaptionIndent, 0, metrics.horizontalAdvance(caption_) + 2 * kCaptionPadding, metrics.height()};
    }

    QString caption_;
};

// Fusion's indicators are taller than the designed 13-pixel rows.
class DialogStyle final : public QProxyStyle {
public:
    DialogStyle() : QProxyStyle(QStyleFactory::create("Fusion")) {}

    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
        switch (metric) {
        case PM_IndicatorWidth:
        case PM_IndicatorHeight:
        case PM_ExclusiveIndicatorWidth:
        case PM_ExclusiveIndicatorHeight:
            return kIndicatorSize;
        default:
            return QProxyStyle::pixelMetric(metric, option, widget);
        }
    }

private:
    static constexpr int kIndicatorSize = 13;
};

// Qt's buttons change their own state on a click; these hand the click to
// the session instead, which decides the state the widget then shows.
class OptionButton final : public QRadioButton {
public:
    OptionButton(const QString& caption, QWidget* parent, std::function<void()> clicked)
        : QRadioButton(caption, parent), clicked_(std::move(clicked)) {}

protected:
    void nextCheckState() override { clicked_(); }

private:
    std::function<void()> clicked_;
};

class CheckBox final : public QCheckBox {
public:
    CheckBox(const QString& caption, QWidget* parent, std::function<void()> clicked)
        : QCheckBox(caption, parent), clicked_(std::move(clicked)) {
        setTristate(true);  // to show a loaded grayed state; clicks never give it
    }

protected:
    void nextCheckState() override { clicked_(); }

private:
    std::function<void()> clicked_;
};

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

std::optional<NavigationKey> navigationKey(const QKeyEvent& event) {
    // Only the plain keys: with Ctrl or Alt they are someone else's shortcut.
    if (event.modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) {
        return std::nullopt;
    }
    const bool shift = event.modifiers() & Qt::ShiftModifier;
    switch (event.key()) {
    case Qt::Key_Tab:
        return shift ? NavigationKey::BackTab : NavigationKey::Tab;
    case Qt::Key_Backtab:
        return NavigationKey::BackTab;
    case Qt::Key_Up:
        return NavigationKey::Up;
    case Qt::Key_Down:
        return NavigationKey::Down;
    case Qt::Key_Left:
        return NavigationKey::Left;
    case Qt::Key_Right:
        return NavigationKey::Right;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return NavigationKey::Enter;
    case Qt::Key_Escape:
        return NavigationKey::Escape;
    default:
        return std::nullopt;
    }
}

QRect toQRect(const PixelRect& rect) { return {rect.left, rect.top, rect.width, rect.height}; }

}  // namespace

QString toQString(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

Qt::CheckState toQtCheckState(CheckValue value) {
    switch (value) {
    case kChecked:
        return Qt::Checked;
    case kGrayed:
        return Qt::PartiallyChecked;
    default:
        return Qt::Unchecked;
    }
}

CheckValue fromQtCheckState(Qt::CheckState state) {
    switch (state) {
    case Qt::Checked:
        return kChecked;
    case Qt::PartiallyChecked:
        return kGrayed;
    default:
        return kUnchecked;
    }
}

void prepareApplication() {
    QApplication::setStyle(new DialogStyle);
    QFont font("Liberation Sans");
    font.setPixelSize(11);
    QApplication::setFont(font);
}

FormWindow::FormWindow(FormSession& session, std::function<void()> onEnded)
    : session_(session), onEnded_(std::move(onEnded)) {
    const FormDescription& form = session.form();
    useDialogDecorations(*this);
    setWindowTitle(toQString(form.title));
    setFixedSize(toQRect(clientRect(form, kLogicalDpi)).size());

    // Created in description order, so later frames stack above earlier ones
    // and Qt's own focus chain agrees with the Tab order.
    QWidget* previousFocus = nullptr;
    for (const ControlDescription& control : form.controls) {
        QWidget* container = control.container == form.name ? this : widget(control.container);
        QWidget* made = build(control, container);
        made->setObjectName(toQString(control.name));
        made->setGeometry(toQRect(rectInContainer(form, control, kLogicalDpi)));
        made->installEventFilter(this);
        widgets_.push_back(made);
        if (made->focusPolicy() != Qt::NoFocus) {
            if (previousFocus) {
                setTabOrder(previousFocus, made);
            }
            previousFocus = made;
        }
    }
    // The states as they are now, however late the window comes.
    for (const ControlDescription& control : form.controls) {
        showState(control);
    }
    static_cast<QPushButton*>(button(form.defaultButton))->setDefault(true);
    session_.controls().setChangeListener([this](const ControlDescription& control) { showState(control); });
}

FormWindow::~FormWindow() { session_.controls().setChangeListener(nullptr); }

QWidget* FormWindow::build(const ControlDescription& control, QWidget* container) {
    const QString caption = toQString(control.caption);
    const std::string_view name = control.name;
    const auto clicked = [this, name] { userClick(name); };
    switch (control.kind) {
    case ControlKind::Frame:
        return new Frame(caption, container);
    case ControlKind::OptionButton:
        return new OptionButton(caption, container, clicked);
    case ControlKind::CheckBox:
        return new CheckBox(caption, container, clicked);
    case ControlKind::PushButton: {
        auto* push = new QPushButton(caption, container);
        push->setAutoDefault(false);  // Enter presses the default button, wherever the focus is
        connect(push, &QPushButton::clicked, this, clicked);
        return push;
    }
    }
    throw std::logic_error("unknown control kind");
}

QWidget* FormWindow::widget(std::string_view name) const { return widgets_.at(indexOf(session_.form(), name)); }

QAbstractButton* FormWindow::button(std::string_view name) const {
    return qobject_cast<QAbstractButton*>(widget(name));
}

void FormWindow::showState(const ControlDescription& control) {
    const ControlStates& states = session_.controls();
    switch (control.kind) {
    case ControlKind::OptionButton:
        setOptionShown(*button(control.name), states.optionValue(control.name));
        updateTabStop(control.container);
        break;
    case ControlKind::CheckBox:
        static_cast<QCheckBox*>(button(control.name))->setCheckState(toQtCheckState(states.checkValue(control.name)));
        break;
    case ControlKind::Frame:
    case ControlKind::PushButton:
        break;
    }
}

void FormWindow::updateTabStop(std::string_view frame) {
    // Qt moves the focus on its own too (when the window is activated, or
    // a widget goes away): it must find the core's Tab stops.
    for (const ControlDescription& control : session_.form().controls) {
        if (control.kind == ControlKind::OptionButton && control.container == frame) {
            const bool stop = isTabStop(session_.controls(), control);
            widget(control.name)->setFocusPolicy(stop ? Qt::StrongFocus : Qt::ClickFocus);
        }
    }
}

bool FormWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && userKey(static_cast<const QKeyEvent&>(*event))) {
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void FormWindow::keyPressEvent(QKeyEvent* event) {
    if (!userKey(*event)) {
        QDialog::keyPressEvent(event);
    }
}

bool FormWindow::userKey(const QKeyEvent& event) {
    const std::optional<NavigationKey> key = navigationKey(event);
    if (!key) {
        return false;
    }
    session_.guarded([&] {
        const std::string_view focus = session_.userKey(focusedControl(), *key);
        if (!focus.empty()) {
            widget(focus)->setFocus(*key == NavigationKey::BackTab ? Qt::BacktabFocusReason : Qt::TabFocusReason);
        }
    });
    afterEvent();
    return true;
}

std::string_view FormWindow::focusedControl() const {
    const QWidget* focus = focusWidget();
    for (std::size_t i = 0; i < widgets_.size(); ++i) {
        if (widgets_[i] == focus) {
            return session_.form().controls[i].name;
        }
    }
    return {};
}

void FormWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!focusedControl().empty()) {
        return;
    }
    session_.guarded([this] {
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
    if (session_.ended()) {
        hide();
        onEnded_();
    }
}

}  // namespace toolkit::qt
