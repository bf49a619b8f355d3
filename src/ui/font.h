#pragma once

#include <windows.h>

#include <string_view>

namespace tintframe::ui {

// What a form description says of a font: face name (UTF-8), height in
// pixels of a 96-dpi screen (negative: character height without leading, as
// for LOGFONT), character set and weight.
struct FontDescription {
    std::string_view face;
    int height = -12;
    BYTE charset = DEFAULT_CHARSET;
    LONG weight = FW_NORMAL;
};

// Owns one GDI font.
class Font {
public:
    Font() = default;
    // The font of `description` at the screen's pixel density.
    explicit Font(const FontDescription& description);
    Font(Font&& other) noexcept : handle_(other.handle_) { other.handle_ = nullptr; }
    Font& operator=(Font&& other) noexcept;
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;
    ~Font();

    HFONT Handle() const { return handle_; }
    // Height of the characters without internal leading, in pixels.
    int TextHeight() const;

private:
    HFONT handle_ = nullptr;
};

// Pixels per logical inch of the screen, vertically.
int ScreenDpi();

}  // namespace tintframe::ui
