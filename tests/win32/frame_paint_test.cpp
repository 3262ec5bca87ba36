// The frames' group boxes as the screen shows them, read back pixel by
// pixel: each frame's etched border and caption where the description puts
// them, each frame filled, so one described later hides what it covers, and
// each frame before its own controls in z-order.
#include <windows.h>

#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/both_forms.h"
#include "support/control_driver.h"
#include "toolkit/form_session.h"
#include "toolkit/placement.h"
#include "toolkit/win32/form_window.h"
#include "win32/client_picture.h"

namespace {

using toolkit::ControlDescription;
using toolkit::ControlKind;
using toolkit::FormDescription;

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
    return x >= rect.left && x < rect.left + rect.width && y >= rect.top &&
           y < rect.top + rect.height;
}

class Win32FramePaint : public ::testing::TestWithParam<testing_support::NamedForm> {
protected:
    void SetUp() override {
        window_ = std::make_unique<toolkit::win32::FormWindow>(session_);
        window_->show();
        dpi_ = static_cast<int>(window_->dpi());
        ::SelectObject(measure_, window_->font());
    }
    void TearDown() override { ::DeleteDC(measure_); }

    // The frame's drawing in client pixels, measured with the form's font.
    toolkit::FrameDrawing drawingOf(const ControlDescription& frame,
                                    toolkit::PixelRect& area) const {
        area = toolkit::rectInForm(form(), frame, dpi_);
        const std::wstring caption(frame.caption.begin(), frame.caption.end());
        SIZE text{};
        ::GetTextExtentPoint32W(measure_, caption.c_str(), static_cast<int>(caption.size()), &text);
        toolkit::FrameDrawing drawing =
            toolkit::frameDrawing({area.width, area.height}, {text.cx, text.cy}, dpi_);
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

// Where a control other than a frame lies, it shows itself, not a frame.
bool underAControl(const FormDescription& form, int x, int y, int dpi) {
    for (const ControlDescription& control : form.controls) {
        if (control.kind != ControlKind::Frame &&
            inside(toolkit::rectInForm(form, control, dpi), x, y)) {
            return true;
        }
    }
    return false;
}

// The row of the frame's top edge: the first shadow pixel down its left part,
// between its corner and the caption.
int topEdgeRow(const testing_support::ClientPicture& capture, const toolkit::PixelRect& area,
               COLORREF shadow) {
    for (int y = area.top; y < area.top + area.height; ++y) {
        if (capture.at(area.left + 3, y) == shadow) {
            return y;
        }
    }
    return -1;
}

TEST_P(Win32FramePaint, EveryFrameHasItsEtchedBorderAndItsCaptionOnTheTopEdge) {
    const testing_support::ClientPicture capture(window_->handle(), PRF_CLIENT | PRF_ERASEBKGND);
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
        // The top edge runs through the middle of the caption's line (the
        // system rounds the middle its own way, by a pixel at most), and
        // stops either side of the caption, which has text in it.
        const int top = topEdgeRow(capture, area, shadow);
        EXPECT_LE(std::abs(top - border.top), 1)
            << "top edge at " << top << ", the caption's middle at " << border.top;
        EXPECT_EQ(capture.at(area.left + 3, top + 1), highlight) << "top edge";
        const toolkit::PixelRect& cleared = drawing.cleared;
        EXPECT_EQ(capture.at(cleared.left - 1, top), shadow) << "top edge before the caption";
        EXPECT_EQ(capture.at(drawing.caption.x - 1, top), face) << "the caption's padding";
        // Ink off the edge's own two rows is the caption's.
        int ink = 0;
        for (int y = cleared.top; y < cleared.top + cleared.height; ++y) {
            for (int x = cleared.left; x < cleared.left + cleared.width && (y < top || y > top + 1);
                 ++x) {
                ink += capture.at(x, y) != face ? 1 : 0;
            }
        }
        EXPECT_GT(ink, 0) << "no caption drawn";
    }
}

TEST_P(Win32FramePaint, AFrameDrawnLaterHidesTheFramesItCovers) {
    const testing_support::ClientPicture capture(window_->handle(), PRF_CLIENT | PRF_ERASEBKGND);
    const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
    for (const ControlDescription* frame : framesOf(form())) {
        SCOPED_TRACE(std::string(frame->name));
        toolkit::PixelRect area{};
        const toolkit::FrameDrawing drawing = drawingOf(*frame, area);
        // Inside its border, below its caption and clear of later frames and
        // of the controls, nothing but its background may show.
        const toolkit::PixelRect& border = drawing.border;
        for (int y = drawing.cleared.top + drawing.cleared.height;
             y < border.top + border.height - 2; ++y) {
            for (int x = border.left + 2; x < border.left + border.width - 2; ++x) {
                if (onTop(form(), *frame, x, y, dpi_) && !underAControl(form(), x, y, dpi_) &&
                    capture.at(x, y) != face) {
                    ADD_FAILURE() << "not filled at " << x << "," << y;
                    return;
                }
            }
        }
    }
}

// The screen's pixels, once every window has painted itself there in the
// order the system chooses, are the picture printed from the bottom of the
// stack up: nothing of an earlier frame paints over what comes after it.
TEST_P(Win32FramePaint, TheScreenShowsWhatThePictureShows) {
    const HWND window = window_->handle();
    ::RedrawWindow(window, nullptr, nullptr,
                   RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    const testing_support::ClientPicture printed(window, PRF_CLIENT | PRF_ERASEBKGND);
    const testing_support::ClientPicture screen(window);
    RECT client;
    ::GetClientRect(window, &client);
    int differing = 0;
    for (int y = 0; y < client.bottom; ++y) {
        for (int x = 0; x < client.right; ++x) {
            differing += screen.at(x, y) != printed.at(x, y) ? 1 : 0;
        }
    }
    EXPECT_EQ(differing, 0) << "of " << client.right * client.bottom << " pixels";
}

// The z-order from the top down is the rows' order, as a dialog template
// makes it: each frame before its own controls, and a frame described later
// after an earlier one, which it is drawn in front of.
TEST_P(Win32FramePaint, TheStackRunsInRowOrderEachFrameBeforeItsControls) {
    std::vector<HWND> expected;
    for (const ControlDescription& control : form().controls) {
        expected.push_back(window_->control(control.name));
    }
    std::vector<HWND> stacked;
    for (HWND child = ::GetWindow(window_->handle(), GW_CHILD); child;
         child = ::GetWindow(child, GW_HWNDNEXT)) {
        stacked.push_back(child);
    }
    EXPECT_EQ(stacked, expected) << "from the top of the stack down";
}

INSTANTIATE_TEST_SUITE_P(Forms, Win32FramePaint, ::testing::ValuesIn(testing_support::kBothForms),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
