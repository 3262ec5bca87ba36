#include "toolkit/qt/form_window.h"
#include "toolkit/qt/platform.h"

#include <cmath>
#include <stdexcept>

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QPainter>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleFactory>

namespace toolkit::qt {
namespace {

constexpr double kTwipsPerPixel = kTwipsPerInch / 96.0;

QString text(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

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
        // An etched line: shadow, with a highlight one pixel inside.
        const QRect border = rect().adjusted(0, metrics.height() / 2, -2, -2);
        painter.setPen(palette().color(QPalette::Mid));
        painter.drawRect(border);
        painter.setPen(palette().color(QPalette::Light));
        painter.drawRect(border.translated(1, 1));
        const QRect caption = captionRect(metrics);
        painter.fillRect(caption, palette().window());
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(caption, Qt::AlignCenter | Qt::TextSingleLine, caption_);
    }

private:
    QRect captionRect(const QFontMetrics& metrics) const {
        constexpr int kIndent = 6;
        constexpr int kPadding = 2;
        return {kIndent, 0, metrics.horizontalAdvance(caption_) + 2 * kPadding, metrics.height()};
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

}  // namespace

int twipsToPixels(int twips) { return static_cast<int>(std::lround(twips / kTwipsPerPixel)); }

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
    setWindowTitle(text(form.title));
    setFixedSize(twipsToPixels(form.clientWidth), twipsToPixels(form.clientHeight));

    // Created in description order, so later frames stack above earlier ones
    // and the focus chain starts out in Tab order.
    QWidget* previousFocus = nullptr;
    for (const ControlDescription& control : form.controls) {
        QWidget* container = control.container == form.name ? this : widget(control.container);
        QWidget* made = build(control, container);
        made->setObjectName(text(control.name));
        made->setGeometry(twipsToPixels(control.left), twipsToPixels(control.top),
                          twipsToPixels(control.width), twipsToPixels(control.height));
        widgets_.push_back(made);
        if (made->focusPolicy() != Qt::NoFocus) {
            if (previousFocus) {
                setTabOrder(previousFocus, made);
            }
            previousFocus = made;
        }
    }
    for (const ControlDescription& control : form.controls) {
        if (control.kind == ControlKind::Frame) {
            updateTabStop(control.name);
        }
    }
    static_cast<QPushButton*>(button(form.defaultButton))->setDefault(true);
    session_.controls().setChangeListener([this](const ControlDescription& control) { showState(control); });
}

QWidget* FormWindow::build(const ControlDescription& control, QWidget* container) {
    const QString caption = text(control.caption);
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

QWidget* FormWindow::widget(std::string_view name) const {
    return widgets_.at(indexOf(session_.controls().control(name)));
}

QAbstractButton* FormWindow::button(std::string_view name) const {
    return qobject_cast<QAbstractButton*>(widget(name));
}

std::size_t FormWindow::indexOf(const ControlDescription& control) const {
    return static_cast<std::size_t>(&control - session_.form().controls.data());
}

void FormWindow::showState(const ControlDescription& control) {
    auto* shown = qobject_cast<QAbstractButton*>(widgets_.at(indexOf(control)));
    if (control.kind == ControlKind::OptionButton) {
        setOptionShown(*shown, session_.controls().optionValue(control.name));
        updateTabStop(control.container);
    } else if (control.kind == ControlKind::CheckBox) {
        static_cast<QCheckBox*>(shown)->setCheckState(toQtCheckState(session_.controls().checkValue(control.name)));
    }
}

void FormWindow::updateTabStop(std::string_view frame) {
    // As in desktop dialogs, Tab enters a group at one option; arrows move
    // within it.
    const std::string_view stop = session_.controls().tabStopOf(frame);
    for (const ControlDescription& control : session_.form().controls) {
        if (control.kind == ControlKind::OptionButton && control.container == frame) {
            widgets_.at(indexOf(control))->setFocusPolicy(control.name == stop ? Qt::StrongFocus : Qt::ClickFocus);
        }
    }
}

void FormWindow::userClick(std::string_view name) {
    session_.userClick(name);
    afterEvent();
}

void FormWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        button(session_.form().cancelButton)->click();
        return;
    }
    const bool arrow = event->key() == Qt::Key_Up || event->key() == Qt::Key_Down;
    if (arrow && wrapWithinGroup(event->key() == Qt::Key_Down)) {
        return;
    }
    QDialog::keyPressEvent(event);
}

bool FormWindow::wrapWithinGroup(bool down) {
    // Qt moves between options on screen but stops at a group's ends, and
    // hands the arrow on; desktop dialogs go round to the other end.
    auto* focused = qobject_cast<QRadioButton*>(focusWidget());
    if (!focused) {
        return false;
    }
    QWidget* wrapped = focused;
    for (QWidget* option : focused->parentWidget()->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly)) {
        const bool beyond = down ? option->y() < wrapped->y() : option->y() > wrapped->y();
        wrapped = beyond ? option : wrapped;
    }
    wrapped->setFocus(Qt::TabFocusReason);
    if (focused->isChecked()) {
        static_cast<QAbstractButton*>(wrapped)->click();
    }
    return true;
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
