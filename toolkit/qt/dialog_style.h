#pragma once

#include <QFont>
#include <QProxyStyle>

#include "toolkit/form_description.h"

namespace toolkit::qt {

// Fusion, with indicators no taller than the designed 13-pixel rows, and
// frames whose contents take the whole frame.
class DialogStyle final : public QProxyStyle {
public:
    DialogStyle();

    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                         const QWidget* widget) const override;
};

// The form's font at Qt's 96 logical dots per inch.
QFont formFont(const FormFont& font);

// The style every caption was measured with, and the form's font for what
// the application shows outside the form (its report box).
void prepareApplication(const FormFont& font);

}  // namespace toolkit::qt
