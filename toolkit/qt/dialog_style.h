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
    DialogStyle(const QString& base, int indicatorSize);

    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                         const QWidget* widget) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override;

private:
    int indicatorSize_;
};

// The form's font at Qt's 96 logical dots per inch.
QFont formFont(const FormFont& font);

// Once the QApplication is made: its style, wrapped in the form's metrics,
// and the form's font for what the application shows outside the form (its
// report box).
void prepareApplication(const FormDescription& form);

}  // namespace toolkit::qt
