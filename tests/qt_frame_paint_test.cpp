// The frames as a user sees them: every frame's etched border and caption
// drawn where the form description puts them, at the scale the program runs.
#include <algorithm>
#include <cstdlib>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include "dialog/form1_layout.h"
#include "support/control_driver.h"
#include "support/fixture_form.h"
#include "toolkit/form_session.h"
#include "toolkit/placement.h"
#include "toolkit/qt/dialog_style.h"
#include "toolkit/qt/form_window.h"

namespace {

using toolkit::ControlDescription;
using toolkit::ControlKind;
using toolkit::FormDescription;

// The classic frame's caption box: this far in from the frame's left edge,
// the text's width plus the padding either side, one line high.
constexpr int kCaptionIndent = 6;
constexpr int kCaptionPadding = 2;

QString text(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// The frames a control sits in, innermost first.
std::vector<const ControlDescription*> containersOf(const FormDescription& form,
                                                    const ControlDescription& control) {
    std::vector<const ControlDescription*> chain;
    for (std::string_view container = control.container; container != form.name;) {
        chain.push_back(&toolkit::controlNamed(form, container));
        container = chain.back()->container;
    }
    return chain;
}

// Where the description puts a control in the window, in logical pixels at
// the density the program lays the form out at (96 dots per inch, more for a
// larger desktop text).
QRect placed(const FormDescription& form, const ControlDescription& control) {
    const toolkit::PixelRect place = toolkit::rectInForm(form, control, toolkit::qt::formDpi());
    return {place.left, place.top, place.width, place.height};
}

// Containers come before their controls and later siblings are drawn over
// earlier ones, so the window is painted in the order of each control's
// chain of description positions from the form down.
std::vector<std::ptrdiff_t> paintOrder(const FormDescription& form,
                                       const ControlDescription& control) {
    std::vector<std::ptrdiff_t> order{&control - form.controls.data()};
    for (const ControlDescription* frame : containersOf(form, control)) {
        order.insert(order.begin(), frame - form.controls.data());
    }
    return order;
}

// What a frame is expected to draw, all in window pixels.
struct FrameDrawing {
    const ControlDescription* control;
    QRect outer;    // the frame's place
    int line;       // the top edge's shadow row: through the caption's middle
    QRect caption;  // the caption's box, which interrupts the top edge
    QRect visible;  // the part its containers do not clip
    QRect empty;    // inside its border and below its caption
};

FrameDrawing drawingOf(const FormDescription& form, const ControlDescription& frame,
                       const QFont& font) {
    const QFontMetrics metrics(font);
    FrameDrawing drawing{&frame, placed(form, frame), 0, {}, {}, {}};
    drawing.line = drawing.outer.top() + metrics.height() / 2;
    drawing.caption = {drawing.outer.left() + kCaptionIndent, drawing.outer.top(),
                       metrics.horizontalAdvance(text(frame.caption)) + 2 * kCaptionPadding,
                       metrics.height()};
    drawing.visible = drawing.outer;
    for (const ControlDescription* container : containersOf(form, frame)) {
        drawing.visible &= placed(form, *container);
    }
    drawing.empty = drawing.outer.adjusted(2, drawing.line + 2 - drawing.outer.top(), -2, -2);
    return drawing;
}

// The window as grabbed, read a logical pixel at a time: a logical pixel
// shows a colour only if every device pixel of it does (whole-number scales).
class Picture {
public:
    explicit Picture(QWidget& window)
        : image_(window.grab().toImage()), scale_(static_cast<int>(image_.devicePixelRatio())) {}

    int scale() const { return scale_; }
    double ratio() const { return image_.devicePixelRatio(); }

    bool shows(QPoint logical, const QColor& colour) const {
        for (int dy = 0; dy < scale_; ++dy) {
            for (int dx = 0; dx < scale_; ++dx) {
                const QPoint device = logical * scale_ + QPoint(dx, dy);
                if (!image_.rect().contains(device) ||
                    (image_.pixel(device) & RGB_MASK) != (colour.rgb() & RGB_MASK)) {
                    return false;
                }
            }
        }
        return true;
    }

    const QImage& image() const { return image_; }

private:
    QImage image_;
    int scale_;
};

// Text pixels: nearer the text colour than the window colour.
QRect inkBounds(const QImage& image, const QRect& device, const QPalette& palette) {
    const int threshold = (qGray(palette.color(QPalette::Window).rgb()) +
                           qGray(palette.color(QPalette::WindowText).rgb())) /
                          2;
    QRect bounds;
    for (int y = device.top(); y <= device.bottom(); ++y) {
        for (int x = device.left(); x <= device.right(); ++x) {
            if (qGray(image.pixel(x, y)) < threshold) {
                bounds |= QRect(x, y, 1, 1);
            }
        }
    }
    return bounds;
}

// The caption as the frame's font draws it on the window colour, past the
// padding and on the first line's baseline, in device pixels of the box.
QImage referenceCaption(const FrameDrawing& drawing, const QFont& font, const QPalette& palette,
                        int scale) {
    QImage image(drawing.caption.size() * scale, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(palette.color(QPalette::Window));
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(palette.color(QPalette::WindowText));
    painter.drawText(QPoint(kCaptionPadding, QFontMetrics(font).ascent()),
                     text(drawing.control->caption));
    return image;
}

// One point of an edge: the shadow, and the highlight one pixel right of or
// below it, as the classic etched line draws it.
struct EdgePoint {
    QPoint shadow;
    QPoint highlight;
};

struct Edge {
    const char* name;
    std::vector<EdgePoint> points;
};

std::vector<Edge> edgesOf(const FrameDrawing& drawing) {
    const QRect& outer = drawing.outer;
    Edge left{"left", {}}, right{"right", {}}, top{"top", {}}, bottom{"bottom", {}};
    for (int y = drawing.line + 2; y <= outer.bottom() - 2; ++y) {
        left.points.push_back({{outer.left(), y}, {outer.left() + 1, y}});
        right.points.push_back({{outer.right() - 1, y}, {outer.right(), y}});
    }
    for (int x = outer.left() + 2; x <= outer.right() - 2; ++x) {
        if (x < drawing.caption.left() || x > drawing.caption.right()) {
            top.points.push_back({{x, drawing.line}, {x, drawing.line + 1}});
        }
        bottom.points.push_back({{x, outer.bottom() - 1}, {x, outer.bottom()}});
    }
    return {left, right, top, bottom};
}

class PaintedForm {
public:
    explicit PaintedForm(const FormDescription& form)
        : form_(form), session_(form, handlers_), window_(session_, [] {}) {
        window_.show();
    }

    QWidget* widget(std::string_view name) const { return window_.widget(name); }
    QWidget& window() { return window_; }

    std::vector<FrameDrawing> frames() const {
        std::vector<FrameDrawing> drawings;
        for (const ControlDescription& control : form_.controls) {
            if (control.kind == ControlKind::Frame) {
                drawings.push_back(drawingOf(form_, control, widget(control.name)->font()));
            }
        }
        return drawings;
    }

    // The frame drawn over a frame's point, if any; it shows only its
    // background there unless its border, caption or a control of its own
    // lies on the point.
    const FrameDrawing* inFront(const FrameDrawing& behind, QPoint point,
                                const std::vector<FrameDrawing>& all) const {
        const FrameDrawing* front = nullptr;
        for (const FrameDrawing& other : all) {
            const bool later =
                paintOrder(form_, *other.control) > paintOrder(form_, *behind.control);
            front = later && other.visible.contains(point) ? &other : front;
        }
        return front;
    }

    bool showsOnlyBackground(const FrameDrawing& frame, QPoint point) const {
        if (!frame.empty.contains(point) || frame.caption.contains(point)) {
            return false;
        }
        for (const ControlDescription& control : form_.controls) {
            const auto chain = containersOf(form_, control);
            const bool inside = std::find(chain.begin(), chain.end(), frame.control) != chain.end();
            if (inside && placed(form_, control).contains(point)) {
                return false;
            }
        }
        return true;
    }

private:
    const FormDescription& form_;
    testing_support::NoHandlers handlers_;
    toolkit::FormSession session_;
    toolkit::qt::FormWindow window_;
};

std::string where(QPoint point) {
    std::ostringstream out;
    out << "(" << point.x() << ", " << point.y() << ")";
    return out.str();
}

std::string where(const QRect& rect) {
    return rect.isEmpty() ? "nowhere" : where(rect.topLeft()) + " to " + where(rect.bottomRight());
}

struct PaintCase {
    const char* name;
    const FormDescription& (*form)();
    int coveredAtLeast;  // edge points hidden by a frame in front
};

const PaintCase kPaintCases[] = {
    {"Form1", &dialog::form1Layout, 0},
    {"Fixture", &testing_support::fixtureForm, 60},
};

void PrintTo(const PaintCase& paintCase, std::ostream* out) { *out << paintCase.name; }

class QtFramePaint : public ::testing::TestWithParam<PaintCase> {};

TEST_P(QtFramePaint, EveryFrameDrawsItsEtchedBorderWhereTheDescriptionPutsIt) {
    PaintedForm painted(GetParam().form());
    const Picture picture(painted.window());
    const std::vector<FrameDrawing> frames = painted.frames();
    ASSERT_FALSE(frames.empty());
    int covered = 0;
    for (const FrameDrawing& frame : frames) {
        SCOPED_TRACE(std::string(frame.control->name));
        const QPalette palette = painted.widget(frame.control->name)->palette();
        const QColor shadow = palette.color(QPalette::Mid);
        const QColor highlight = palette.color(QPalette::Light);
        const QColor background = palette.color(QPalette::Window);
        ASSERT_NE(shadow, highlight);
        ASSERT_NE(shadow, background);
        for (const Edge& edge : edgesOf(frame)) {
            SCOPED_TRACE(edge.name);
            ASSERT_GT(edge.points.size(), 8u);
            std::vector<std::string> wrong;
            for (const EdgePoint& point : edge.points) {
                const FrameDrawing* front = painted.inFront(frame, point.shadow, frames);
                if (!front) {
                    if (!picture.shows(point.shadow, shadow) ||
                        !picture.shows(point.highlight, highlight)) {
                        wrong.push_back("no etched line at " + where(point.shadow));
                    }
                } else if (painted.showsOnlyBackground(*front, point.shadow) &&
                           painted.showsOnlyBackground(*front, point.highlight)) {
                    ++covered;
                    if (!picture.shows(point.shadow, background) ||
                        !picture.shows(point.highlight, background)) {
                        wrong.push_back("shows through " + std::string(front->control->name) +
                                        " at " + where(point.shadow));
                    }
                }
            }
            EXPECT_TRUE(wrong.empty()) << wrong.size() << " of " << edge.points.size()
                                       << " points, first " << (wrong.empty() ? "" : wrong.front());
        }
    }
    EXPECT_GE(covered, GetParam().coveredAtLeast);
}

TEST_P(QtFramePaint, EveryFrameDrawsItsCaptionInItsBoxOnTheTopEdge) {
    PaintedForm painted(GetParam().form());
    const Picture picture(painted.window());
    for (const FrameDrawing& frame : painted.frames()) {
        SCOPED_TRACE(std::string(frame.control->name));
        QWidget* widget = painted.widget(frame.control->name);
        const QPalette palette = widget->palette();
        const QImage reference = referenceCaption(frame, widget->font(), palette, picture.scale());
        const QRect expected = inkBounds(reference, reference.rect(), palette);
        ASSERT_FALSE(expected.isEmpty());
        const QRect box(frame.caption.topLeft() * picture.scale(),
                        frame.caption.size() * picture.scale());
        EXPECT_EQ(where(inkBounds(picture.image(), box, palette)),
                  where(expected.translated(box.topLeft())))
            << "the caption's text pixels, in device pixels";
        int crossed = 0;
        for (int x = frame.caption.left(); x <= frame.caption.right(); ++x) {
            const bool line = picture.shows({x, frame.line}, palette.color(QPalette::Mid)) &&
                              picture.shows({x, frame.line + 1}, palette.color(QPalette::Light));
            crossed += line ? 1 : 0;
        }
        EXPECT_EQ(crossed, 0) << "columns where the top edge runs through the caption";
    }
}

INSTANTIATE_TEST_SUITE_P(Forms, QtFramePaint, ::testing::ValuesIn(kPaintCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A run meant for a denser screen must really be drawn at its scale, or the
// checks above would look at single pixels only.
TEST(QtFramePaintScale, TheWindowIsDrawnAtTheScaleItWasStartedWith) {
    const char* factor = std::getenv("QT_SCALE_FACTOR");
    PaintedForm painted(testing_support::fixtureForm());
    EXPECT_DOUBLE_EQ(Picture(painted.window()).ratio(), factor ? std::atof(factor) : 1.0);
}

}  // namespace

namespace {

// The columns and rows, in device pixels, where a control's first mark from
// its left edge is drawn: the indicator, which a gap parts from the caption.
QRect firstMark(const QImage& image, const QRect& device, QRgb background) {
    const auto inked = [&](int x, int y) {
        return (image.pixel(x, y) & RGB_MASK) != (background & RGB_MASK);
    };
    QRect mark;
    for (int x = device.left(); x <= device.right(); ++x) {
        bool column = false;
        for (int y = device.top(); y <= device.bottom(); ++y) {
            if (inked(x, y)) {
                mark |= QRect(x, y, 1, 1);
                column = true;
            }
        }
        if (!column && !mark.isEmpty()) {
            break;
        }
    }
    return mark;
}

// Each option's and check box's indicator is drawn as large as the form
// description says, at the scale the program runs: the captions beside it
// were measured against that size.
TEST(QtIndicator, EveryIndicatorIsDrawnAtTheDescribedSize) {
    PaintedForm painted(dialog::form1Layout());
    const Picture picture(painted.window());
    const FormDescription& form = dialog::form1Layout();
    const int expected = toolkit::indicatorPixels(form, toolkit::qt::formDpi()) * picture.scale();
    for (const ControlDescription& control : form.controls) {
        if (control.kind != ControlKind::OptionButton && control.kind != ControlKind::CheckBox) {
            continue;
        }
        SCOPED_TRACE(std::string(control.name));
        const QRect place = placed(form, control);
        const QRect device(place.topLeft() * picture.scale(), place.size() * picture.scale());
        const QRgb background =
            painted.widget(control.name)->palette().color(QPalette::Window).rgb();
        const QRect mark = firstMark(picture.image(), device, background);
        // Fusion draws a radio button's circle a logical pixel inside its box.
        EXPECT_LE(mark.width(), expected) << where(mark);
        EXPECT_LE(mark.height(), expected) << where(mark);
        EXPECT_GE(mark.width(), expected - picture.scale()) << where(mark);
        EXPECT_GE(mark.height(), expected - picture.scale()) << where(mark);
    }
}

}  // namespace
