#include "toolkit/qt/dialog_style.h"

#include <algorithm>
#include <cmath>

#include <QApplication>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOptionButton>
#include <QStyleOptionComplex>

#include "toolkit/placement.h"
#include "toolkit/qt/logical_pixels.h"
#include "toolkit/qt/text.h"

namespace toolkit::qt {

DialogStyle::DialogStyle(const QString& base, const FormDescription& form, int dpi)
    : QProxyStyle(QStyleFactory::create(base)),
      dpi_(dpi),
      indicatorSize_(indicatorPixels(form, dpi)) {}

int DialogStyle::pixelMetric(PixelMetric metric, const QStyleOption* option,
                             const QWidget* widget) const {
    switch (metric) {
    case PM_IndicatorWidth:
    case PM_IndicatorHeight:
    case PM_ExclusiveIndicatorWidth:
    case PM_ExclusiveIndicatorHeight:
        return indicatorSize_;
    default:
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
}

QRect DialogStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option,
                                  SubControl part, const QWidget* widget) const {
    // A frame's controls are placed by the form description. Measured as
    // Fusion measures it, each frame would load its font as it is made,
    // before the window is first shown.
    if (control == CC_GroupBox && part == SC_GroupBoxContents) {
        return option->rect;
    }
    return QProxyStyle::subControlRect(control, option, part, widget);
}

namespace {

// Where each kind of button's focus mark goes, as the style places it.
QStyle::SubElement focusRectOf(QStyle::ControlElement element) {
    switch (element) {
    case QStyle::CE_PushButton:
        return QStyle::SE_PushButtonFocusRect;
    case QStyle::CE_CheckBox:
        return QStyle::SE_CheckBoxFocusRect;
    case QStyle::CE_RadioButton:
        return QStyle::SE_RadioButtonFocusRect;
    default:
        return QStyle::SE_CustomBase;
    }
}

}  // namespace

void DialogStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                              const QWidget* widget) const {
    // No push button is auto-default, as the session decides the default
    // one. A style may draw the default frame only in the room it leaves
    // round an auto-default button (Qt's windows style does), so the default
    // button alone is drawn as a dialog's auto-default one.
    const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
    QStyleOptionButton asInADialog = button ? *button : QStyleOptionButton();
    if ((element == CE_PushButton || element == CE_PushButtonBevel) && button &&
        button->features.testFlag(QStyleOptionButton::DefaultButton)) {
        asInADialog.features |= QStyleOptionButton::AutoDefaultButton;
        option = &asInADialog;
    }
    QProxyStyle::drawControl(element, option, painter, widget);
    // Not every style frames the focus of every kind of button (Fusion
    // frames no push button's), so the mark is drawn here as well; where the
    // style drew it already, it lands on the same pixels.
    if (const SubElement place = focusRectOf(element);
        place != SE_CustomBase && option->state.testFlag(State_HasFocus)) {
        QStyleOptionFocusRect focus;
        focus.QStyleOption::operator=(*option);
        focus.rect = subElementRect(place, option, widget);
        drawPrimitive(PE_FrameFocusRect, &focus, painter, widget);
    }
}

void DialogStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                                QPainter* painter, const QWidget* widget) const {
    if (element != PE_FrameFocusRect) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    // A style's own focus frame can be too faint to see (Fusion's is a blend
    // of the window's colours). This one is a solid line one logical pixel
    // wide in the colour the control's text is drawn in, which any palette
    // sets apart from the background, kept inside the control. It shows
    // when Qt's styles show theirs: once a key has moved the focus.
    if (!option->state.testFlag(State_KeyboardFocusChange)) {
        return;
    }
    const QRect mark = widget ? option->rect & widget->rect() : option->rect;
    const QColor colour =
        option->palette.color(widget ? widget->foregroundRole() : QPalette::WindowText);
    // A form grown for a larger desktop text has a wider line, as one drawn
    // at a scale factor has.
    const int width =
        std::max(1, static_cast<int>(std::lround(static_cast<double>(dpi_) / kLogicalDpi)));
    painter->fillRect(QRect(mark.left(), mark.top(), mark.width(), width), colour);
    painter->fillRect(QRect(mark.left(), mark.bottom() - width + 1, mark.width(), width), colour);
    painter->fillRect(QRect(mark.left(), mark.top(), width, mark.height()), colour);
    painter->fillRect(QRect(mark.right() - width + 1, mark.top(), width, mark.height()), colour);
}

QFont formFont(const FormFont& font, int dpi) {
    QFont made(toQString(font.linuxFace));
    made.setPixelSize(fontPixels(font, dpi));
    return made;
}

namespace {

// The application's font in points: the platform theme's (qt6ct's, KDE's,
// GNOME's), or Qt's own when no theme sets one.
double desktopTextPoints() {
    // A theme may set its font through a queued call as the application
    // starts.
    QCoreApplication::sendPostedEvents();
    const QFont font = QApplication::font();
    return font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize() * 72.0 / kLogicalDpi;
}

}  // namespace

void prepareApplication(const FormDescription& form) {
    const int dpi = textScaledDpi(kLogicalDpi, desktopTextPoints());
    // Qt has made its style by now: from -style or QT_STYLE_OVERRIDE if they
    // name one it has (it warns by name of one it lacks), else its default.
    QApplication::setStyle(new DialogStyle(QApplication::style()->name(), form, dpi));
    QApplication::setFont(formFont(form.font, dpi));
}

int formDpi() {
    const auto* style = dynamic_cast<const DialogStyle*>(QApplication::style());
    return style ? style->formDpi() : kLogicalDpi;
}

}  // namespace toolkit::qt
