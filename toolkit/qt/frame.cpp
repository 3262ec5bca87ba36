#include "toolkit/qt/frame.h"

#include <QPainter>

#include "toolkit/placement.h"
#include "toolkit/qt/dialog_style.h"
#include "toolkit/qt/logical_pixels.h"

namespace toolkit::qt {
namespace {

// Filled one-pixel strips cover whole device pixels at any scale, where a
// stroked line straddles the pixel's edge and loses half of itself at the
// widget's left and top.
void drawOutline(QPainter& painter, const QRect& outline, const QColor& colour) {
    painter.fillRect(outline.left(), outline.top(), outline.width(), 1, colour);
    painter.fillRect(outline.left(), outline.bottom(), outline.width(), 1, colour);
    painter.fillRect(outline.left(), outline.top(), 1, outline.height(), colour);
    painter.fillRect(outline.right(), outline.top(), 1, outline.height(), colour);
}

}  // namespace

Frame::Frame(const QString& caption, QWidget* parent) : QGroupBox(caption, parent) {
    setAutoFillBackground(true);  // A frame in front hides what it covers.
    // Name it by its own caption: a group box without a name of its own takes
    // the title of the group box it sits in.
    setAccessibleName(caption);
}

void Frame::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QFontMetrics metrics(font());
    const FrameDrawing drawing = frameDrawing(
        {width(), height()}, {metrics.horizontalAdvance(title()), metrics.height()}, formDpi());
    // Draw an etched line: the shadow, with a highlight one pixel right of and
    // below it.
    const QRect shadow = toQRect(drawing.border).adjusted(0, 0, -1, -1);
    drawOutline(painter, shadow, palette().color(QPalette::Mid));
    drawOutline(painter, shadow.translated(1, 1), palette().color(QPalette::Light));
    painter.fillRect(toQRect(drawing.cleared), palette().window());
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(QPoint(drawing.caption.x, drawing.caption.y + metrics.ascent()), title());
}

}  // namespace toolkit::qt
