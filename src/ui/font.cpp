/*
 * Makes GDI fonts from descriptions sized for 96 dpi, scaled to the screen, and measures them on a
 * screen device context.
 */
#include "ui/font.h"

#include <string>
#include <utility>

#include "ui/device_context.h"
#include "ui/wide_text.h"

namespace tintframe::ui {

int ScreenDpi() {
    const WindowDc screen(nullptr);
    return GetDeviceCaps(screen.Get(), LOGPIXELSY);
}

Font::Font(const FontDescription& description) {
    LOGFONTW font{};
    // MulDiv keeps the sign, so -12 at 144 dpi becomes -18.
    font.lfHeight = MulDiv(description.height, ScreenDpi(), 96);
    font.lfWeight = description.weight;
    font.lfCharSet = description.charset;
    font.lfOutPrecision = OUT_DEFAULT_PRECIS;
    font.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    font.lfQuality = DEFAULT_QUALITY;
    font.lfPitchAndFamily = DEFAULT_PITCH;
    const std::wstring face = FromUtf8(description.face);
    // Copies at most 31 characters; the zeroed last one still ends the name.
    face.copy(font.lfFaceName, LF_FACESIZE - 1);
    handle_ = CreateFontIndirectW(&font);
}

Font& Font::operator=(Font&& other) noexcept {
    // The old font passes to `other`, whose destructor deletes it.
    std::swap(handle_, other.handle_);
    return *this;
}

Font::~Font() {
    if (handle_) DeleteObject(handle_);
}

int Font::TextHeight() const {
    const WindowDc screen(nullptr);
    // Declared after `screen`, so it is destroyed before the context is.
    const SelectedObject font(screen.Get(), handle_);
    TEXTMETRICW metrics{};
    GetTextMetricsW(screen.Get(), &metrics);
    return metrics.tmHeight - metrics.tmInternalLeading;
}

}  // namespace tintframe::ui
