// The speed button the hover-framed one builds on: clicks, focus, access
// key, latching in a group, disabled looks and its glyph.
#include <gtest/gtest.h>

#include "button_host.h"
#include "pixels.h"

namespace tintframe::testing {
namespace {

using ui::ButtonState;

class SpeedButtonTest : public ButtonTest {
protected:
    HWND Plain() const { return host.Plain.Handle(); }
};

TEST_F(SpeedButtonTest, ClicksWhenReleasedOverItAndKeepsTheFocusWhereItWas) {
    input.ClickAt(Plain(), 10, 5);
    EXPECT_EQ(host.plainClicks, 1);
    input.MoveTo(Plain(), 10, 5);
    input.LeftDown();
    EXPECT_EQ(host.Plain.State(), ButtonState::kDown);
    input.MoveTo(Plain(), 10, -20);
    EXPECT_EQ(host.Plain.State(), ButtonState::kUp);
    input.LeftUp();
    EXPECT_EQ(host.plainClicks, 1);
    EXPECT_TRUE(host.Flat.Focused());
    // Even when asked outright.
    SetFocus(Plain());
    EXPECT_TRUE(host.Flat.Focused());
}

TEST_F(SpeedButtonTest, AccessKeyClicksWhileEnabled) {
    input.Key(WM_SYSCHAR, 'h');
    EXPECT_EQ(host.coolClicks, 1) << "the first button with the key takes it";
    EXPECT_EQ(host.plainClicks, 0);
    host.Cool.SetEnabled(false);
    input.Key(WM_CHAR, 'H');
    EXPECT_EQ(host.coolClicks, 1);
    EXPECT_EQ(host.plainClicks, 1) << "passed on to the next one";
}

TEST_F(SpeedButtonTest, ButtonsOfAGroupLatchOneAtATime) {
    for (ui::SpeedButton* button : {&host.Plain, &host.Spare}) button->SetGroupIndex(1);
    input.ClickAt(Plain(), 10, 5);
    EXPECT_TRUE(host.Plain.Down());
    EXPECT_EQ(host.Plain.State(), ButtonState::kExclusive);
    input.ClickAt(host.Spare.Handle(), 10, 5);
    EXPECT_TRUE(host.Spare.Down());
    EXPECT_FALSE(host.Plain.Down());
    EXPECT_EQ(host.Plain.State(), ButtonState::kUp);
    input.ClickAt(host.Spare.Handle(), 10, 5);
    EXPECT_TRUE(host.Spare.Down()) << "one of the group stays down";
    host.Spare.SetAllowAllUp(true);
    input.ClickAt(host.Spare.Handle(), 10, 5);
    EXPECT_FALSE(host.Spare.Down());
    EXPECT_EQ(host.plainClicks, 1);
}

TEST_F(SpeedButtonTest, OutsideAGroupItNeverStaysDown) {
    host.Plain.SetDown(true);
    EXPECT_FALSE(host.Plain.Down());
}

TEST_F(SpeedButtonTest, DisabledItIgnoresTheMouseAndShowsAnEmbossedCaption) {
    host.Plain.SetEnabled(false);
    input.ClickAt(Plain(), 10, 5);
    EXPECT_EQ(host.plainClicks, 0);
    EXPECT_EQ(host.Plain.State(), ButtonState::kDisabled);
    const Snapshot shot(Plain());
    EXPECT_EQ(shot.Count(ButtonText()), 0);
    EXPECT_GT(shot.Count(ButtonShadow()), 0);
}

// The face reaches the screen through the real paint, buffer and all.
TEST_F(SpeedButtonTest, TheScreenShowsWhatThePaintDraws) {
    const Snapshot drawn(Plain());
    ASSERT_GT(drawn.Count(ButtonText()), 0) << "caption";
    EXPECT_TRUE(ScreenComesToShow(Plain(), drawn));
}

TEST_F(SpeedButtonTest, GlyphShowsLeftOfTheCaptionWithoutItsTransparentColour) {
    constexpr COLORREF kInk = RGB(200, 0, 0);
    constexpr COLORREF kTransparent = RGB(0, 200, 0);
    // Four by four, its bottom-left pixel transparent, a square of ink in the middle.
    ui::GdiObject glyph;
    {
        const ui::WindowDc screen(nullptr);
        glyph = ui::GdiObject(CreateCompatibleBitmap(screen.Get(), 4, 4));
        const ui::MemoryDc dc(screen.Get());
        const ui::SelectedObject selected(dc.Get(), glyph.Get());
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 4; ++x) {
                const bool ink = x >= 1 && x <= 2 && y >= 1 && y <= 2;
                SetPixel(dc.Get(), x, y, ink ? kInk : kTransparent);
            }
        }
    }
    host.Plain.SetGlyph(std::move(glyph));
    const Snapshot shot(Plain());
    EXPECT_EQ(shot.Count(kInk), 4);
    EXPECT_EQ(shot.Count(kTransparent), 0);
    const RECT ink = shot.BoundsOf(kInk, {0, 0, shot.Width(), shot.Height()});
    const RECT text = shot.BoundsOf(ButtonText(), {0, 0, shot.Width(), shot.Height()});
    EXPECT_LT(ink.right, text.left);

    host.Plain.SetEnabled(false);
    const Snapshot disabled(Plain());
    EXPECT_EQ(disabled.Count(kInk), 0) << "embossed instead";
}

}  // namespace
}  // namespace tintframe::testing
