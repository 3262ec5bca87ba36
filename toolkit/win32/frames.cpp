#include "toolkit/win32/frames.h"

#include <string>

#include "toolkit/placement.h"
#include "toolkit/win32/text.h"

namespace toolkit::win32 {
namespace {

RECT toRect(const PixelRect& rect, const PixelRect& origin) {
    return {origin.left + rect.left, origin.top + rect.top, origin.left + rect.left + rect.width,
            origin.top + rect.top + rect.height};
}

void paintFrame(HDC dc, const FormDescription& form, const ControlDescription& frame, int dpi) {
    const PixelRect area = rectInForm(form, frame, dpi);
    const RECT filled = toRect({0, 0, area.width, area.height}, area);
    ::FillRect(dc, &filled, ::GetSysColorBrush(COLOR_BTNFACE));
    const std::wstring caption = widen(frame.caption);
    SIZE text{};
    ::GetTextExtentPoint32W(dc, caption.c_str(), static_cast<int>(caption.size()), &text);
    const FrameDrawing drawing = frameDrawing({area.width, area.height}, {text.cx, text.cy}, dpi);
    RECT border = toRect(drawing.border, area);
    ::DrawEdge(dc, &border, EDGE_ETCHED, BF_RECT);
    const RECT cleared = toRect(drawing.cleared, area);
    ::ExtTextOutW(dc, area.left + drawing.caption.x, area.top + drawing.caption.y, ETO_OPAQUE | ETO_CLIPPED, &cleared,
                  caption.c_str(), static_cast<UINT>(caption.size()), nullptr);
}

}  // namespace

void paintFrames(HDC dc, const FormDescription& form, HFONT font, int dpi) {
    const HGDIOBJ previousFont = ::SelectObject(dc, font);
    ::SetBkColor(dc, ::GetSysColor(COLOR_BTNFACE));
    ::SetTextColor(dc, ::GetSysColor(COLOR_BTNTEXT));
    for (const ControlDescription& control : form.controls) {
        if (control.kind == ControlKind::Frame) {
            paintFrame(dc, form, control, dpi);
        }
    }
    ::SelectObject(dc, previousFont);
}

}  // namespace toolkit::win32
