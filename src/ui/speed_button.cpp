#include "ui/speed_button.h"

#include <array>
#include <string>

#include "ui/device_context.h"

namespace tintframe::ui {

namespace {

constexpr int kGlyphSpacing = 4;
// Raster operation that paints the brush where the mask is black and keeps
// the destination where it is white.
constexpr DWORD kBrushWhereMaskIsBlack = 0x00B8074A;

Size BitmapSize(HBITMAP bitmap) {
    BITMAP info{};
    GetObjectW(bitmap, sizeof info, &info);
    return {info.bmWidth, info.bmHeight};
}

void DrawGlyph(HDC dc, HBITMAP glyph, int x, int y, bool enabled) {
    const Size size = BitmapSize(glyph);
    const MemoryDc source(dc);
    const SelectedObject picture(source.Get(), glyph);
    const COLORREF transparent = GetPixel(source.Get(), 0, size.height - 1);
    if (enabled) {
        TransparentBlt(dc, x, y, size.width, size.height, source.Get(), 0, 0, size.width,
                       size.height, transparent);
        return;
    }
    // Disabled: the glyph's shape, embossed like a disabled caption.
    const MemoryDc maskDc(dc);
    const GdiObject mask(CreateBitmap(size.width, size.height, 1, 1, nullptr));
    const SelectedObject maskSelected(maskDc.Get(), mask.Get());
    SetBkColor(source.Get(), transparent);
    BitBlt(maskDc.Get(), 0, 0, size.width, size.height, source.Get(), 0, 0, SRCCOPY);
    SetTextColor(dc, RGB(0, 0, 0));
    SetBkColor(dc, RGB(255, 255, 255));
    for (const auto& [offset, color] : {std::pair{1, clBtnHighlight}, std::pair{0, clBtnShadow}}) {
        const GdiObject brush(CreateSolidBrush(color.Rgb()));
        const SelectedObject brushSelected(dc, brush.Get());
        BitBlt(dc, x + offset, y + offset, size.width, size.height, maskDc.Get(), 0, 0,
               kBrushWhereMaskIsBlack);
    }
}

// The checked face of a latched button: face and highlight colours alternating.
void FillLatched(HDC dc, const RECT& area) {
    std::array<WORD, 8> rows{};
    for (std::size_t i = 0; i < rows.size(); ++i) rows[i] = i % 2 ? 0xAA : 0x55;
    const GdiObject pattern(CreateBitmap(8, 8, 1, 1, rows.data()));
    const GdiObject brush(CreatePatternBrush(static_cast<HBITMAP>(pattern.Get())));
    SetTextColor(dc, clBtnFace.Rgb());
    SetBkColor(dc, clBtnHighlight.Rgb());
    FillRect(dc, &area, static_cast<HBRUSH>(brush.Get()));
}

}  // namespace

void SpeedButton::SetFlat(bool flat) {
    flat_ = flat;
    Invalidate();
}

void SpeedButton::SetGlyph(GdiObject bitmap) {
    glyph_ = std::move(bitmap);
    Invalidate();
}

void SpeedButton::SetDown(bool down) {
    if (groupIndex_ == 0) down = false;
    if (down == down_) return;
    // A latched button goes up when another of its group goes down, unless
    // the group may be all up.
    if (down_ && !allowAllUp_) return;
    down_ = down;
    if (down) {
        state_ = ButtonState::kExclusive;
        Invalidate();
        for (HWND sibling = GetWindow(GetParent(hwnd_), GW_CHILD); sibling;
             sibling = GetWindow(sibling, GW_HWNDNEXT)) {
            if (sibling != hwnd_) {
                SendMessageW(sibling, CM_BUTTONPRESSED, static_cast<WPARAM>(groupIndex_),
                             reinterpret_cast<LPARAM>(hwnd_));
            }
        }
    } else {
        state_ = ButtonState::kUp;
        Repaint();
    }
}

std::optional<LRESULT> SpeedButton::HandleMessage(UINT message, WPARAM wParam, LPARAM) {
    if (message != CM_BUTTONPRESSED) return std::nullopt;
    if (static_cast<int>(wParam) == groupIndex_ && groupIndex_ != 0 && down_) {
        down_ = false;
        state_ = Enabled() ? ButtonState::kUp : ButtonState::kDisabled;
        Invalidate();
    }
    return 0;
}

void SpeedButton::MouseDown(MouseButton button, ShiftState shift, int x, int y) {
    CustomControl::MouseDown(button, shift, x, y);
    if (button != MouseButton::kLeft || !Enabled()) return;
    if (!down_) {
        state_ = ButtonState::kDown;
        Invalidate();
    }
    dragging_ = true;
}

void SpeedButton::MouseMove(ShiftState shift, int x, int y) {
    CustomControl::MouseMove(shift, x, y);
    if (!dragging_) return;
    ButtonState wanted = down_ ? ButtonState::kExclusive : ButtonState::kUp;
    if (Contains(ClientSize(), x, y) && !down_) wanted = ButtonState::kDown;
    if (wanted != state_) {
        state_ = wanted;
        Invalidate();
    }
}

void SpeedButton::MouseUp(MouseButton button, ShiftState shift, int x, int y) {
    CustomControl::MouseUp(button, shift, x, y);
    if (!dragging_) return;
    dragging_ = false;
    const bool inside = Contains(ClientSize(), x, y);
    if (groupIndex_ == 0) {
        state_ = ButtonState::kUp;
        mouseInControl_ = false;
        Invalidate();
    } else {
        if (inside) SetDown(!down_);
        state_ = down_ ? ButtonState::kExclusive : ButtonState::kUp;
        Invalidate();
    }
    if (inside) Click();
    UpdateTracking();
}

void SpeedButton::UpdateTracking() {
    if (!flat_ || !hwnd_ || !Enabled()) return;
    // Say the opposite first, so that the notification's conditions hold.
    mouseInControl_ = !UnderCursor();
    Perform(mouseInControl_ ? CM_MOUSELEAVE : CM_MOUSEENTER);
}

void SpeedButton::CMEnabledChanged() {
    CustomControl::CMEnabledChanged();
    if (Enabled()) {
        state_ = down_ ? ButtonState::kExclusive : ButtonState::kUp;
    } else {
        state_ = ButtonState::kDisabled;
        mouseInControl_ = false;
        dragging_ = false;
    }
    UpdateTracking();
    Repaint();
}

bool SpeedButton::CMDialogChar(wchar_t key) {
    if (!TakesAccessKey(key)) return CustomControl::CMDialogChar(key);
    Click();
    return true;
}

void SpeedButton::CMMouseEnter() {
    CustomControl::CMMouseEnter();
    if (flat_ && !mouseInControl_ && Enabled() && !GetCapture()) {
        mouseInControl_ = true;
        Repaint();
    }
}

void SpeedButton::CMMouseLeave() {
    CustomControl::CMMouseLeave();
    if (flat_ && mouseInControl_ && Enabled() && !dragging_) {
        mouseInControl_ = false;
        Invalidate();
    }
}

void SpeedButton::Paint(Canvas& canvas) {
    if (!Enabled()) {
        state_ = ButtonState::kDisabled;
        dragging_ = false;
    } else if (state_ == ButtonState::kDisabled) {
        state_ = down_ ? ButtonState::kExclusive : ButtonState::kUp;
    }
    const Size size = ClientSize();
    RECT face{0, 0, size.width, size.height};
    if (!flat_) {
        DrawFrameControl(canvas.Handle(), &face, DFC_BUTTON,
                         DFCS_BUTTONPUSH | DFCS_ADJUSTRECT | (Pressed() ? DFCS_PUSHED : 0));
    } else if (Pressed() || (mouseInControl_ && state_ != ButtonState::kDisabled) || Designing()) {
        canvas.DrawEdge(face, Pressed() ? BDR_SUNKENOUTER : BDR_RAISEDINNER, BF_RECT);
        InflateRect(&face, -1, -1);
    }
    if (state_ == ButtonState::kExclusive && (!flat_ || !mouseInControl_)) {
        FillLatched(canvas.Handle(), face);
    }
    DrawContent(canvas, face, Pressed() ? 1 : 0);
}

void SpeedButton::DrawContent(Canvas& canvas, RECT area, int offset) {
    const std::wstring caption = Text();
    const UINT format = DT_LEFT | DT_VCENTER | DT_SINGLELINE;
    RECT measured{0, 0, 0, 0};
    if (!caption.empty()) {
        DrawTextW(canvas.Handle(), caption.c_str(), static_cast<int>(caption.size()), &measured,
                  format | DT_CALCRECT);
    }
    const Size glyph = glyph_.Valid() ? BitmapSize(static_cast<HBITMAP>(glyph_.Get())) : Size{};
    const int gap = glyph.width > 0 && !caption.empty() ? kGlyphSpacing : 0;
    const int width = glyph.width + gap + measured.right;
    int left = area.left + (area.right - area.left - width) / 2 + offset;
    const bool enabled = state_ != ButtonState::kDisabled;
    if (glyph_.Valid()) {
        const int top = area.top + (area.bottom - area.top - glyph.height) / 2 + offset;
        DrawGlyph(canvas.Handle(), static_cast<HBITMAP>(glyph_.Get()), left, top, enabled);
        left += glyph.width + gap;
    }
    if (caption.empty()) return;
    RECT text{left, area.top + offset, left + measured.right, area.bottom + offset};
    canvas.SetBrushClear();
    if (enabled) {
        canvas.SetFontColor(clBtnText);
        canvas.DrawTextIn(text, caption, format);
    } else {
        canvas.DrawDisabledText(text, caption, format);
    }
}

}  // namespace tintframe::ui
