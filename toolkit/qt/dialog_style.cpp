#include "toolkit/qt/dialog_style.h"

#include <QApplication>
#include <QFont>
#include <QStyleFactory>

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

void prepareApplication() {
    QApplication::setStyle(new DialogStyle);
    QFont font("Liberation Sans");
    font.setPixelSize(11);
    QApplication::setFont(font);
}

}  // namespace toolkit::qt
