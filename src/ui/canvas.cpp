#include "ui/canvas.h"

namespace tintframe::ui {

Canvas::Canvas(HDC dc) : dc_(dc), saved_(SaveDC(dc)) {}

Canvas::~Canvas() {
    // Deselects our font before the brush we made is deleted.
    RestoreDC(dc_, saved_);
}

void Canvas::SetBrushColor(Color color) {
    brushClear_ = false;
    if (color == brushColor_ && brush_.Valid()) return;
    brushColor_ = color;
    brush_ = GdiObject();
}

void Canvas::SetFont(HFONT font) {
    SelectObject(dc_, font);
}

HBRUSH Canvas::Brush() {
    if (!brush_.Valid()) brush_ = GdiObject(CreateSolidBrush(brushColor_.Rgb()));
    return static_cast<HBRUSH>(brush_.Get());
}

void Canvas::FillRect(const RECT& rect) {
    if (!brushClear_) ::FillRect(dc_, &rect, Brush());
}

void Canvas::FillTiled(const RECT& rect, HBITMAP tile) {
    const GdiObject pattern(CreatePatternBrush(tile));
    if (!pattern.Valid()) return;
    POINT origin{};
    SetBrushOrgEx(dc_, rect.left, rect.top, &origin);
    ::FillRect(dc_, &rect, static_cast<HBRUSH>(pattern.Get()));
    SetBrushOrgEx(dc_, origin.x, origin.y, nullptr);
}

void Canvas::FrameRect(const RECT& rect) {
    if (!brushClear_) ::FrameRect(dc_, &rect, Brush());
}

void Canvas::DrawEdge(RECT rect, UINT edge, UINT sides) {
    ::DrawEdge(dc_, &rect, edge, sides);
}

void Canvas::DrawFocusRect(const RECT& rect) {
    // The dots invert what lies under them in the brush and font colours.
    SetBkColor(dc_, brushColor_.Rgb());
    SetTextColor(dc_, fontColor_.Rgb());
    ::DrawFocusRect(dc_, &rect);
}

void Canvas::DrawTextIn(RECT rect, std::wstring_view text, UINT format) {
    SetBkMode(dc_, brushClear_ ? TRANSPARENT : OPAQUE);
    SetBkColor(dc_, brushColor_.Rgb());
    SetTextColor(dc_, fontColor_.Rgb());
    DrawTextW(dc_, text.data(), static_cast<int>(text.size()), &rect, format);
}

void Canvas::DrawDisabledText(RECT rect, std::wstring_view text, UINT format) {
    OffsetRect(&rect, 1, 1);
    SetFontColor(clBtnHighlight);
    DrawTextIn(rect, text, format);
    OffsetRect(&rect, -1, -1);
    SetFontColor(clBtnShadow);
    DrawTextIn(rect, text, format);
}

}  // namespace tintframe::ui
