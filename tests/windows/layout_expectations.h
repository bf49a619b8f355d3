#pragma once

#include <gtest/gtest.h>

#include <span>

#include "ui/control.h"
#include "ui/portable/geometry.h"
#include "ui/wide_text.h"
#include "window_queries.h"

namespace tintframe::testing {

// A control's line of a form description: its caption (UTF-8; null when it
// shows none of its own) and its bounds on a 96-dpi screen.
struct DesignedPlace {
    const ui::Control& control;
    const char* caption;
    ui::Bounds designed;
};

// Each control carries its caption and sits at its designed bounds, scaled
// by the form's text height.
inline void ExpectDesignedPlaces(std::span<const DesignedPlace> table, int textHeight) {
    for (const DesignedPlace& place : table) {
        SCOPED_TRACE(place.designed.left * 1000 + place.designed.top);
        if (place.caption) {
            EXPECT_EQ(WindowText(place.control.Handle()), ui::FromUtf8(place.caption));
        }
        EXPECT_EQ(BoundsInParent(place.control.Handle()),
                  ui::ScaleBounds(place.designed, textHeight));
    }
}

// A label that takes the size of its text: its caption, from its designed corner.
inline void ExpectSelfSizedLabel(const ui::Control& label, const char* caption, int left, int top,
                                 int textHeight) {
    SCOPED_TRACE(caption);
    EXPECT_EQ(WindowText(label.Handle()), ui::FromUtf8(caption));
    const ui::Bounds bounds = BoundsInParent(label.Handle());
    EXPECT_EQ(bounds.left, ui::ScaleLength(left, textHeight));
    EXPECT_EQ(bounds.top, ui::ScaleLength(top, textHeight));
    EXPECT_GT(bounds.width, 0);
}

}  // namespace tintframe::testing
