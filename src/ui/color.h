#pragma once

#include <windows.h>

namespace tintframe::ui {

// A colour as a form description names it: one of the system's colours, looked
// up whenever it is used so a change of scheme shows at the next paint, or a
// fixed one.
class Color {
public:
    static constexpr Color System(int index) { return Color(index, 0); }
    static constexpr Color Fixed(COLORREF rgb) { return Color(kFixed, rgb); }

    COLORREF Rgb() const { return index_ == kFixed ? rgb_ : GetSysColor(index_); }
    friend bool operator==(const Color&, const Color&) = default;

private:
    static constexpr int kFixed = -1;
    constexpr Color(int index, COLORREF rgb) : index_(index), rgb_(rgb) {}

    int index_;
    COLORREF rgb_;
};

inline constexpr Color clWhite = Color::Fixed(RGB(255, 255, 255));
inline constexpr Color clBtnFace = Color::System(COLOR_BTNFACE);
inline constexpr Color clBtnHighlight = Color::System(COLOR_BTNHIGHLIGHT);
inline constexpr Color clBtnShadow = Color::System(COLOR_BTNSHADOW);
inline constexpr Color clBtnText = Color::System(COLOR_BTNTEXT);

}  // namespace tintframe::ui
