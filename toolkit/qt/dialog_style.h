#pragma once

#include <QProxyStyle>

namespace toolkit::qt {

// Fusion, with indicators no taller than the designed 13-pixel rows.
class DialogStyle final : public QProxyStyle {
public:
    DialogStyle();

    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override;
};

// The style and font every caption was measured with.
void prepareApplication();

}  // namespace toolkit::qt
