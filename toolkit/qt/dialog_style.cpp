#include "toolkit/qt/dialog_style.h"

#include <QApplication>
#include <QStyleFactory>
#include <QStyleOptionButton>
#include <QStyleOptionComplex>

#include "toolkit/placement.h"
#include "toolkit/qt/logical_pixels.h"
#include "toolkit/qt/text.h"

namespace toolkit::qt {

DialogStyle::DialogStyle(const QString& base, int indicatorSize)
    : QProxyStyle(QStyleFactory::create(base)), indicatorSize_(indicatorSize) {}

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

void DialogStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                              const QWidget* widget) const {
    // No push button is auto-default, as the session decides the default
    // one. A style may draw the default frame only in the room it leaves
    // round an auto-default button (Qt's windows style does), so the default
    // button alone is drawn as a dialog's auto-default one.
    const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
    if ((element == CE_PushButton || element == CE_PushButtonBevel) && button &&
        button->features.testFlag(QStyleOptionButton::DefaultButton)) {
        QStyleOptionButton asInADialog(*button);
        asInADialog.features |= QStyleOptionButton::AutoDefaultButton;
        QProxyStyle::drawControl(element, &asInADialog, painter, widget);
        return;
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

QFont formFont(const FormFont& font) {
    QFont made(toQString(font.linuxFace));
    made.setPixelSize(fontPixels(font, kLogicalDpi));
    return made;
}

void prepareApplication(const FormDescription& form) {
    // Qt has made its style by now: from -style or QT_STYLE_OVERRIDE if they
    // name one it has (it warns by name of one it lacks), else its default.
    QApplication::setStyle(
        new DialogStyle(QApplication::style()->name(), indicatorPixels(form, kLogicalDpi)));
    QApplication::setFont(formFont(form.font));
}

}  // namespace toolkit::qt
