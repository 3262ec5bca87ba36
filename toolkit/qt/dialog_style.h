#pragma once

#include <QFont>
#include <QProxyStyle>

#include "toolkit/form_description.h"

namespace toolkit::qt {

// The style Qt chose (the user's -style or QT_STYLE_OVERRIDE, else the
// platform's default), with every indicator the size the form was designed
// around, so that no caption beside one clips, and frames whose contents
// take the whole frame, the default push button drawn as a dialog's, and a
// focus mark anyone can see.
class DialogStyle final : public QProxyStyle {
public:
    // The form is laid out at dpi (Qt's logical 96, or more for a larger
    // desktop text).
    DialogStyle(const QString& base, const FormDescription& form, int dpi);

    int formDpi() const { return dpi_; }

    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                         const QWidget* widget) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override;

private:
    int dpi_;
    int indicatorSize_;
};

// The form's font at a density in Qt's logical dots per inch.
QFont formFont(const FormFont& font, int dpi);

// Once the QApplication is made: the density the form is laid out at, from
// the desktop's text size (the application's font that the platform theme
// gave), then the application's style, wrapped in the form's metrics at that
// density, and the form's font for what the application shows outside the
// form (its report box).
void prepareApplication(const FormDescription& form);

// The density the form is laid out at, in Qt's logical dots per inch: the
// application style's, or 96 before there is one of ours.
int formDpi();

}  // namespace toolkit::qt
