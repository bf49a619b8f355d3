#pragma once

#include <windows.h>

#include <string_view>

#include "ui/color.h"
#include "ui/unique_handle.h"

namespace tintframe::ui {

// Drawing on a device context with a brush and a font, as self-drawn controls
// paint. Whatever it selects or sets in the context is put back when the
// canvas goes, so it can borrow a context it does not own.
class Canvas {
public:
    explicit Canvas(HDC dc);
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
    ~Canvas();

    HDC Handle() const { return dc_; }

    // A solid brush of this colour; it also fills behind text and focus dots.
    void SetBrushColor(Color color);
    // No brush: text is drawn without a background.
    void SetBrushClear() { brushClear_ = true; }
    // The font is not owned; it must outlive the canvas.
    void SetFont(HFONT font);
    void SetFontColor(Color color) { fontColor_ = color; }

    void FillRect(const RECT& rect);
    // Fills with `tile` repeated from the rectangle's top left corner.
    void FillTiled(const RECT& rect, HBITMAP tile);
    // A one-pixel outline in the brush colour.
    void FrameRect(const RECT& rect);
    // `edge` and `sides` as DrawEdge takes them (BDR_*, BF_*).
    void DrawEdge(RECT rect, UINT edge, UINT sides);
    // Dotted, drawn by inverting: drawing it twice takes it away.
    void DrawFocusRect(const RECT& rect);
    // `format` as DrawText takes it (DT_*); "&" marks the underlined access key.
    void DrawTextIn(RECT rect, std::wstring_view text, UINT format);
    // `color` laid over what the rectangle shows at `alpha` (255 covers it),
    // as a browser paints a translucent background.
    void FillTranslucent(const RECT& rect, Color color, BYTE alpha);
    // Text without a background in the font colour at `alpha` over what the
    // rectangle shows.
    void DrawTranslucentText(RECT rect, std::wstring_view text, UINT format, BYTE alpha);
    // The text as a disabled control shows it, as if pressed into the face:
    // once in the highlight colour one pixel down and right, then in the
    // shadow colour in place. Leaves the font colour at the shadow's.
    void DrawDisabledText(RECT rect, std::wstring_view text, UINT format);

private:
    HBRUSH Brush();

    HDC dc_;
    int saved_;
    Color brushColor_ = clWhite;
    bool brushClear_ = false;
    Color fontColor_ = Color::Fixed(RGB(0, 0, 0));
    GdiObject brush_;
};

}  // namespace tintframe::ui
