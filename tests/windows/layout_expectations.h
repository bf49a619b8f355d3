#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <span>
#include <string>

#include "ui/control.h"
#include "ui/device_context.h"
#include "ui/portable/geometry.h"
#include "ui/wide_text.h"
#include "window_queries.h"

namespace tintframe::testing {

// A font as a form description names it: face (UTF-8) and character set.
struct DesignedFont {
    const char* face;
    BYTE charset;
};

// A control's line of a form description: its caption (UTF-8; null when it
// shows none of its own), its bounds on a 96-dpi screen and its font.
struct DesignedPlace {
    const ui::Control& control;
    const char* caption;
    ui::Bounds designed;
    DesignedFont font;
};

// The font the control draws its text with.
inline HFONT FontHandleOf(const ui::Control& control) {
    return reinterpret_cast<HFONT>(SendMessageW(control.Handle(), WM_GETFONT, 0, 0));
}

// That font as it was asked for.
inline LOGFONTW FontOf(const ui::Control& control) {
    LOGFONTW font{};
    GetObjectW(FontHandleOf(control), sizeof font, &font);
    return font;
}

inline void ExpectFont(const ui::Control& control, const DesignedFont& expected) {
    const LOGFONTW font = FontOf(control);
    EXPECT_EQ(std::wstring(font.lfFaceName), ui::FromUtf8(expected.face));
    EXPECT_EQ(font.lfCharSet, expected.charset);
}

// Each control carries its caption and font, and sits at its designed
// bounds, scaled by the form's text height.
inline void ExpectDesignedPlaces(std::span<const DesignedPlace> table, int textHeight) {
    for (const DesignedPlace& place : table) {
        SCOPED_TRACE(place.designed.left * 1000 + place.designed.top);
        if (place.caption) {
            EXPECT_EQ(WindowText(place.control.Handle()), ui::FromUtf8(place.caption));
        }
        EXPECT_EQ(BoundsInParent(place.control.Handle()),
                  ui::ScaleBounds(place.designed, textHeight));
        ExpectFont(place.control, place.font);
    }
}

// The size of one line of text in the control's own font.
inline SIZE MeasuredInItsFont(const ui::Control& control, const std::wstring& text) {
    const ui::WindowDc screen(nullptr);
    const ui::SelectedObject font(screen.Get(), FontHandleOf(control));
    SIZE size{};
    GetTextExtentPoint32W(screen.Get(), text.c_str(), static_cast<int>(text.size()), &size);
    return size;
}

// A label that takes the size of its text: its caption and font, from its
// designed corner, exactly as large as the caption in that font.
inline void ExpectSelfSizedLabel(const ui::Control& label, const char* caption, int left, int top,
                                 const DesignedFont& font, int textHeight) {
    SCOPED_TRACE(caption);
    EXPECT_EQ(WindowText(label.Handle()), ui::FromUtf8(caption));
    ExpectFont(label, font);
    const ui::Bounds bounds = BoundsInParent(label.Handle());
    EXPECT_EQ(bounds.left, ui::ScaleLength(left, textHeight));
    EXPECT_EQ(bounds.top, ui::ScaleLength(top, textHeight));
    const SIZE text = MeasuredInItsFont(label, ui::FromUtf8(caption));
    EXPECT_EQ(bounds.width, text.cx);
    EXPECT_EQ(bounds.height, text.cy);
}

}  // namespace tintframe::testing
