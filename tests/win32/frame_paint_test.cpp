// The frames the Win32 form paints itself, read back pixel by pixel: each
// frame's etched border and caption where the description puts them, and
// each frame filled, so one drawn later hides what it covers.
#include <windows.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "dialog/form1_layout.h"
#include "support/control_driver.h"
#include "support/fixture_form.h"
#include "toolkit/form_session.h"
#include "toolkit/placement.h"
#include "toolkit/win32/form_window.h"
#include "win32/client_picture.h"

namespace {

using toolkit::ControlDescription;
using toolkit::ControlKind;
using toolkit::FormDescription;

struct PaintCase {
    const char* name;
    const FormDescription& (*form)();
};

void PrintTo(const PaintCase& row, std::ostream* out) { *out << row.name; }

const PaintCase kPaintCases[] = {
    {"Form1", dialog::form1Layout},
    {"Fixture", testing_support::fixtureForm},
};

std::vector<const ControlDescription*> framesOf(const FormDescription& form) {
    std::vector<const ControlDescription*> frames;
    for (const ControlDescription& control : form.controls) {
        if (control.kind == ControlKind::Frame) {
            frames.push_back(&control);
        }
    }
    return frames;
}

bool inside(const toolkit::PixelRect& rect, int x, int y) {
    return x >= rect.left && x < rect.left + rect.width && y >= rect.top && y < rect.top + rect.height;
}

class Win32FramePaint : public ::testing::TestWithParam<PaintCase> {
protected:
    void SetUp() override {
        window_ = std::make_unique<toolkit::win32::FormWindow>(session_);
        window_->show();
        dpi_ = static_cast<int>(window_->dpi());
        ::SelectObject(measure_, window_->font());
    }
    void TearDown() override { ::DeleteDC(measure_); }

    // The frame's drawing in client pixels, measured with the form's font.
    toolkit::FrameDrawing drawingOf(const ControlDescription& frame, toolkit::PixelRect& area) const {
        area = toolkit::rectInForm(form(), frame, dpi_);
        const std::wstring caption(frame.caption.begin(), frame.caption.end());
        SIZE text{};
        ::GetTextExtentPoint32W(measure_, caption.c_str(), static_cast<int>(caption.size()), &text);
        toolkit::FrameDrawing drawing = toolkit::frameDrawing({area.width, area.height}, {text.cx, text.cy}, dpi_);
        for (toolkit::PixelRect* rect : {&drawing.border, &drawing.cleared}) {
            rect->left += area.left;
            rect->top += area.top;
        }
        drawing.caption = {drawing.caption.x + area.left, drawing.caption.y + area.top};
        return drawing;
    }

    const FormDescription& form() const { return GetParam().form(); }

    testing_support::NoHandlers handlers_;
    toolkit::FormSession session_{GetParam().form(), handlers_};
    std::unique_ptr<toolkit::win32::FormWindow> window_;
    HDC measure_ = ::CreateCompatibleDC(nullptr);
    int dpi_ = 96;
};

// A frame is on top where no frame described after it covers the point.
bool onTop(const FormDescription& form, const ControlDescription& frame, int x, int y, int dpi) {
    for (const ControlDescription* later : framesOf(form)) {
        if (later > &frame && inside(toolkit::rectInForm(form, *later, dpi), x, y)) {
            return false;
        }
    }
    return true;
}

TEST_P(Win32FramePaint, EveryFrameHasItsEtchedBorderAndItsCaptionOnTheTopEdge) {
    const testing_support::ClientPicture capture(window_->handle(), PRF_CLIENT);
    const COLORREF shadow = ::GetSysColor(COLOR_BTNSHADOW);
    const COLORREF highlight = ::GetSysColor(COLOR_BTNHIGHLIGHT);
    const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
    for (const ControlDescription* frame : framesOf(form())) {
        SCOPED_TRACE(std::string(frame->name));
        toolkit::PixelRect area{};
        const toolkit::FrameDrawing drawing = drawingOf(*frame, area);
        const toolkit::PixelRect& border = drawing.border;
        const int middleY = border.top + border.height / 2;
        if (onTop(form(), *frame, border.left, middleY, dpi_)) {
            EXPECT_EQ(capture.at(border.left, middleY), shadow) << "left edge";
            EXPECT_EQ(capture.at(border.left + 1, middleY), highlight) << "left edge";
        }
        const int bottom = border.top + border.height - 1;
        const int middleX = border.left + border.width / 2;
        if (onTop(form(), *frame, middleX, bottom, dpi_)) {
            EXPECT_EQ(capture.at(middleX, bottom), highlight) << "bottom edge";
            EXPECT_EQ(capture.at(middleX, bottom - 1), shadow) << "bottom edge";
        }
        // The top edge stops either side of the caption, which has text in it.
        const toolkit::PixelRect& cleared = drawing.cleared;
        EXPECT_EQ(capture.at(cleared.left - 1, border.top), shadow) << "top edge before the caption";
        EXPECT_EQ(capture.at(cleared.left, border.top), face) << "the caption's padding";
        int ink = 0;
        for (int y = cleared.top; y < cleared.top + cleared.height; ++y) {
            for (int x = cleared.left; x < cleared.left + cleared.width; ++x) {
                ink += capture.at(x, y) != face ? 1 : 0;
            }
        }
        EXPECT_GT(ink, 0) << "no caption drawn";
    }
}

TEST_P(Win32FramePaint, AFrameDrawnLaterHidesTheFramesItCovers) {
    const testing_support::ClientPicture capture(window_->handle(), PRF_CLIENT);
    const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
    for (const ControlDescription* frame : framesOf(form())) {
        SCOPED_TRACE(std::string(frame->name));
        toolkit::PixelRect area{};
        const toolkit::FrameDrawing drawing = drawingOf(*frame, area);
        // Inside its border, below its caption and clear of later frames,
        // nothing but its background may show: the form's own controls are
        // windows of their own, not in this picture.
        const toolkit::PixelRect& border = drawing.border;
        for (int y = drawing.cleared.top + drawing.cleared.height; y < border.top + border.height - 2; ++y) {
            for (int x = border.left + 2; x < border.left + border.width - 2; ++x) {
                if (onTop(form(), *frame, x, y, dpi_) && capture.at(x, y) != face) {
                    ADD_FAILURE() << "not filled at " << x << "," << y;
                    return;
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Forms, Win32FramePaint, ::testing::ValuesIn(kPaintCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
