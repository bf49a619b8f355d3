#include "ui/canvas.h"

#include "ui/device_context.h"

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

void Canvas::FillTranslucent(const RECT& rect, Color color, BYTE alpha) {
    const MemoryDc memory(dc_);
    const GdiObject dot(CreateCompatibleBitmap(dc_, 1, 1));
    if (!memory.Get() || !dot.Valid()) return;
    const SelectedObject selected(memory.Get(), dot.Get());
    SetPixel(memory.Get(), 0, 0, color.Rgb());
    const BLENDFUNCTION blend{AC_SRC_OVER, 0, alpha, 0};
    AlphaBlend(dc_, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
               memory.Get(), 0, 0, 1, 1, blend);
}

void Canvas::DrawTranslucentText(RECT rect, std::wstring_view text, UINT format, BYTE alpha) {
    // What lies under the text is kept, the text drawn whole, and what lay
    // under it laid back over at the rest of the strength.
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    const MemoryDc memory(dc_);
    const GdiObject under(CreateCompatibleBitmap(dc_, width, height));
    if (width <= 0 || height <= 0 || !memory.Get() || !under.Valid()) return;
    const SelectedObject selected(memory.Get(), under.Get());
    BitBlt(memory.Get(), 0, 0, width, height, dc_, rect.left, rect.top, SRCCOPY);
    SetBkMode(dc_, TRANSPARENT);
    SetTextColor(dc_, fontColor_.Rgb());
    DrawTextW(dc_, text.data(), static_cast<int>(text.size()), &rect, format);
    const BLENDFUNCTION blend{AC_SRC_OVER, 0, static_cast<BYTE>(255 - alpha), 0};
    AlphaBlend(dc_, rect.left, rect.top, width, height, memory.Get(), 0, 0, width, height, blend);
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
