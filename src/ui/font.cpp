#include "ui/font.h"

#include <string>
#include <utility>

#include "ui/wide_text.h"

namespace tintframe::ui {

namespace {

// A screen device context for the length of one measurement.
class ScreenDc {
public:
    ScreenDc() : dc_(GetDC(nullptr)) {}
    ScreenDc(const ScreenDc&) = delete;
    ScreenDc& operator=(const ScreenDc&) = delete;
    ~ScreenDc() { ReleaseDC(nullptr, dc_); }
    HDC Get() const { return dc_; }

private:
    HDC dc_;
};

}  // namespace

int ScreenDpi() {
    ScreenDc screen;
    return GetDeviceCaps(screen.Get(), LOGPIXELSY);
}

Font::Font(const FontDescription& description) {
    LOGFONTW font{};
    font.lfHeight = MulDiv(description.height, ScreenDpi(), 96);
    font.lfWeight = FW_NORMAL;
    font.lfCharSet = description.charset;
    font.lfOutPrecision = OUT_DEFAULT_PRECIS;
    font.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    font.lfQuality = DEFAULT_QUALITY;
    font.lfPitchAndFamily = DEFAULT_PITCH;
    const std::wstring face = FromUtf8(description.face);
    face.copy(font.lfFaceName, LF_FACESIZE - 1);
    handle_ = CreateFontIndirectW(&font);
}

Font& Font::operator=(Font&& other) noexcept {
    std::swap(handle_, other.handle_);
    return *this;
}

Font::~Font() {
    if (handle_) DeleteObject(handle_);
}

int Font::TextHeight() const {
    ScreenDc screen;
    const HGDIOBJ previous = SelectObject(screen.Get(), handle_);
    TEXTMETRICW metrics{};
    GetTextMetricsW(screen.Get(), &metrics);
    SelectObject(screen.Get(), previous);
    return metrics.tmHeight - metrics.tmInternalLeading;
}

}  // namespace tintframe::ui
