#include "toolkit/qt/dialog_style.h"

#include <QApplication>
#include <QStyleFactory>

#include "toolkit/placement.h"
#include "toolkit/qt/logical_pixels.h"
#include "toolkit/qt/text.h"

namespace toolkit::qt {
namespace {

constexpr int kIndicatorSize = 13;

}  // namespace

DialogStyle::DialogStyle() : QProxyStyle(QStyleFactory::create("Fusion")) {}

int DialogStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const {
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

QFont formFont(const FormFont& font) {
    QFont made(toQString(font.linuxFace));
    made.setPixelSize(fontPixels(font, kLogicalDpi));
    return made;
}

void prepareApplication(const FormFont& font) {
    QApplication::setStyle(new DialogStyle);
    QApplication::setFont(formFont(font));
}

}  // namespace toolkit::qt
