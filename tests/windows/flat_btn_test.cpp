// The flat push button under the mouse and the keyboard, and how it paints.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <utility>

#include "button_host.h"
#include "pixels.h"
#include "ui/wide_text.h"

namespace tintframe::testing {
namespace {

// Points given to the mouse driver for this button are in its client pixels, with 0, 0 at the top
// left. Width() and Height() are asked afresh at the call, so they name the first column and row
// past the edge whatever scale the form was laid out at.
class FlatButtonTest : public ButtonTest {
protected:
    HWND Button() const { return host.Flat.Handle(); }
    int Width() const { return host.Flat.ClientSize().width; }
    int Height() const { return host.Flat.ClientSize().height; }
};

TEST_F(FlatButtonTest, APressCountsOnlyWhenReleasedOverTheButton) {
    input.ClickAt(Button(), 5, 5);
    EXPECT_EQ(host.flatClicks, 1);

    input.MoveTo(Button(), 20, 10);
    input.LeftDown();
    EXPECT_EQ(host.Flat.Face(), ffDown);
    // A y of -20 lies above the client area while the left button is still held, so this shows the
    // face following the pointer during one unbroken press.
    input.MoveTo(Button(), 20, -20);
    EXPECT_EQ(host.Flat.Face(), ffUp) << "pointer left: the face pops up";
    input.MoveTo(Button(), 30, 12);
    EXPECT_EQ(host.Flat.Face(), ffDown) << "back over it: it sinks again";
    input.MoveTo(Button(), 30, Height() + 15);
    input.LeftUp();
    EXPECT_EQ(host.flatClicks, 1) << "released outside";
    EXPECT_EQ(host.Flat.Face(), ffUp);
    // The face alone cannot prove this: it is also up while a press goes on with the pointer
    // outside, as seen above.
    EXPECT_FALSE(host.Flat.Pressing());
}

TEST_F(FlatButtonTest, TheRightAndBottomEdgesLieOutside) {
    struct Case {
        int x, y;
        int clicks;
    };
    // The area is half open: x runs from 0 to Width() - 1 and y from 0 to Height() - 1. On a
    // button 91 wide, a release at x 90 clicks and one at x 91 does not.
    const Case table[] = {
        {Width() - 1, Height() - 1, 1},
        {Width(), 12, 0},
        {40, Height(), 0},
        {0, 0, 1},
    };
    for (const Case& c : table) {
        // Reset for the row, so that the expected value is this release's own 0 or 1 and not a
        // running total.
        host.flatClicks = 0;
        // The press starts from the same inside point in all rows, leaving the place of release as
        // the one thing that differs.
        input.MoveTo(Button(), 40, 12);
        input.LeftDown();
        input.MoveTo(Button(), c.x, c.y);
        input.LeftUp();
        EXPECT_EQ(host.flatClicks, c.clicks) << "released at " << c.x << ", " << c.y;
    }
}

TEST_F(FlatButtonTest, ARightClickDuringALeftPressEndsThePress) {
    input.MoveTo(Button(), 40, 12);
    input.LeftDown();
    input.MouseButton(MOUSEEVENTF_RIGHTDOWN);
    input.MouseButton(MOUSEEVENTF_RIGHTUP);
    EXPECT_EQ(host.flatClicks, 1) << "the right release clicks over the button";
    EXPECT_EQ(host.Flat.Face(), ffUp);
    // The left button has been held all along. Its release now finds no press to finish, so the
    // count stays at 1.
    input.LeftUp();
    EXPECT_EQ(host.flatClicks, 1) << "the left release does nothing more";

    input.LeftDown();
    input.MoveTo(Button(), 40, -30);
    input.MouseButton(MOUSEEVENTF_RIGHTDOWN);
    input.MouseButton(MOUSEEVENTF_RIGHTUP);
    // Back over the button before the left release: a press that had outlived the right click
    // outside would click here and make the count 2.
    input.MoveTo(Button(), 40, 12);
    input.LeftUp();
    EXPECT_EQ(host.flatClicks, 1) << "ended outside: no click, and none at the left release";
}

TEST_F(FlatButtonTest, ADoubleClickClicksTwice) {
    input.ClickAt(Button(), 40, 12);
    // No move comes between the clicks, so Windows may deliver this press as a double-click
    // message instead of a plain button-down. Either has to start a press.
    input.LeftDown();
    input.LeftUp();
    EXPECT_EQ(host.flatClicks, 2);
}

TEST_F(FlatButtonTest, SpaceSinksTheFaceAndClicksOnRelease) {
    input.Key(WM_KEYDOWN, VK_SPACE);
    EXPECT_EQ(host.Flat.Face(), ffDown);
    // The key-down sinks the face but must not click yet; the click belongs to the key-up, which
    // leaves room to cancel it, as the next test does.
    EXPECT_EQ(host.flatClicks, 0);
    input.Key(WM_KEYUP, VK_SPACE);
    EXPECT_EQ(host.flatClicks, 1);
    EXPECT_EQ(host.Flat.Face(), ffUp);
}

TEST_F(FlatButtonTest, AnotherKeyCancelsAHeldSpace) {
    for (WPARAM other : {WPARAM{'A'}, WPARAM{VK_ESCAPE}, WPARAM{VK_SHIFT}}) {
        input.Key(WM_KEYDOWN, VK_SPACE);
        input.Press(other);
        EXPECT_EQ(host.Flat.Face(), ffUp) << other;
        // The space comes up after the other key has ended its hold, so this key-up must pass
        // without a click.
        input.Key(WM_KEYUP, VK_SPACE);
        // The count is not reset between keys: it has to stay 0 through all three, and a click let
        // through by one key also fails the rows after it.
        EXPECT_EQ(host.flatClicks, 0) << other;
    }
}

TEST_F(FlatButtonTest, EnterDuringAHeldSpaceClicksAndTheSpaceStillCounts) {
    input.Key(WM_KEYDOWN, VK_SPACE);
    input.Key(WM_KEYDOWN, VK_RETURN);
    // The first of two clicks: Enter clicks on its key-down, while the space is still held. The
    // second comes from the space's own key-up, giving 2.
    EXPECT_EQ(host.flatClicks, 1);
    EXPECT_EQ(host.Flat.Face(), ffDown) << "sunken until the space comes up";
    input.Key(WM_KEYUP, VK_RETURN);
    input.Key(WM_KEYUP, VK_SPACE);
    EXPECT_EQ(host.flatClicks, 2);
    EXPECT_EQ(host.Flat.Face(), ffUp);
}

// The space's key-up goes to whoever has the focus then: the button must not
// think the space still held when the focus comes back.
TEST_F(FlatButtonTest, LosingTheFocusForgetsAHeldSpace) {
    input.Key(WM_KEYDOWN, VK_SPACE);
    EXPECT_EQ(host.Flat.Face(), ffDown);
    // The focus goes away and returns with no key-up in between, so the button has only the loss
    // of focus to tell it that the hold is over.
    host.Other.SetFocus();
    host.Flat.SetFocus();
    // Enter serves as the probe. With a space still counted as held the face would stay sunken
    // after it, as in the test before; here it must be up.
    input.Key(WM_KEYDOWN, VK_RETURN);
    input.Key(WM_KEYUP, VK_RETURN);
    EXPECT_EQ(host.flatClicks, 1);
    EXPECT_EQ(host.Flat.Face(), ffUp) << "not left sunken after the Enter";
    input.Key(WM_KEYUP, VK_SPACE);
    EXPECT_EQ(host.flatClicks, 1) << "a stray key-up clicks nothing";
}

TEST_F(FlatButtonTest, EnterClicksAtOnceWithoutASunkenFace) {
    // Paints what is pending, so that an update region found later can only have been asked for by
    // the key.
    UpdateWindow(Button());
    // Both start at values the checks below refuse, so a handler that never runs fails the test
    // instead of passing unnoticed.
    int clicksSeen = -1;
    bool sunkenAsked = true;
    host.Flat.OnClick = [&] {
        clicksSeen = host.flatClicks;
        // Asked from inside the handler, because a face sunk and raised again around the click
        // would show neither in Face() afterwards nor in a count. GetUpdateRect only looks: it
        // leaves the region pending.
        sunkenAsked = GetUpdateRect(Button(), nullptr, FALSE) != FALSE;
    };
    input.Key(WM_KEYDOWN, VK_RETURN);
    EXPECT_EQ(clicksSeen, 0);
    EXPECT_FALSE(sunkenAsked) << "no paint was asked for before the click";
    EXPECT_FALSE(GetUpdateRect(Button(), nullptr, FALSE)) << "nor after it";
    EXPECT_EQ(host.Flat.Face(), ffUp);
}

TEST_F(FlatButtonTest, AccessKeyClicksWithAltOrWhereTheFocusTakesNoCharacters) {
    input.Key(WM_SYSCHAR, 'o');
    EXPECT_EQ(host.flatClicks, 1) << "Alt+O on the button itself";
    host.Other.SetFocus();
    input.Key(WM_CHAR, 'O');
    EXPECT_EQ(host.flatClicks, 2) << "O on a check box, which takes no characters";
    // No control here answers to x. The check box staying unticked as well shows that the key was
    // not handed to the wrong control.
    input.Key(WM_SYSCHAR, 'x');
    EXPECT_EQ(host.flatClicks, 2) << "not its key";
    EXPECT_FALSE(host.Other.Checked());
    input.Key(WM_SYSCHAR, 'c');
    EXPECT_TRUE(host.Other.Checked()) << "standard controls keep their access keys";
}

TEST_F(FlatButtonTest, ADisabledButtonIgnoresMouseAndKeys) {
    host.Flat.SetEnabled(false);
    EXPECT_EQ(host.Flat.Face(), ffDisabled);
    input.ClickAt(Button(), 40, 12);
    input.Key(WM_SYSCHAR, 'o');
    // The keyboard cannot reach it any more; its own messages still find it ignoring them.
    for (WPARAM key : {WPARAM{VK_SPACE}, WPARAM{VK_RETURN}}) {
        // Sent straight to the button's window procedure, past the focus and the message loop, so
        // the button itself has to refuse the keys. The last argument is a repeat count of 1.
        SendMessageW(Button(), WM_KEYDOWN, key, 1);
        SendMessageW(Button(), WM_KEYUP, key, 1);
    }
    EXPECT_EQ(host.flatClicks, 0);
    EXPECT_EQ(host.Flat.Face(), ffDisabled);
    EXPECT_FALSE(host.Flat.Hot());

    host.Flat.SetEnabled(true);
    EXPECT_EQ(host.Flat.Face(), ffUp);
    // The pointer has not moved since the ignored click at 40, 12, so hovering must be worked out
    // on enabling and not wait for the next mouse move.
    EXPECT_TRUE(host.Flat.Hot()) << "enabled under the pointer";
    input.ClickAt(Button(), 40, 12);
    EXPECT_EQ(host.flatClicks, 1);
}

TEST_F(FlatButtonTest, APressEndsWithoutAClickWhenAnotherWindowTakesTheMouse) {
    input.MoveTo(Button(), 40, 12);
    input.LeftDown();
    // Giving the capture to another window makes Windows tell the button that it has lost it. The
    // press must end there and then, before the left button comes up.
    SetCapture(host.Other.Handle());
    EXPECT_FALSE(host.Flat.Pressing());
    EXPECT_EQ(host.Flat.Face(), ffUp);
    // With the capture free again the release goes to the window under the pointer, which is the
    // button, and still must not click.
    ReleaseCapture();
    input.LeftUp();
    EXPECT_EQ(host.flatClicks, 0);
}

TEST_F(FlatButtonTest, ChangesOfCaptionFontAndSystemColoursAskForAPaint) {
    // The colour change is sent to the form, since Windows tells top-level windows alone about it;
    // the button asks for a paint only if the form passes it on.
    const std::pair<const char*, std::function<void()>> table[] = {
        {"caption", [&] { host.Flat.SetText(L"&Go"); }},
        {"font",
         [&] {
             host.Flat.SetFont({"Tahoma", -12, DEFAULT_CHARSET});
         }},
        {"colours", [&] { SendMessageW(host.Handle(), WM_SYSCOLORCHANGE, 0, 0); }},
    };
    for (const auto& [name, change] : table) {
        UpdateWindow(Button());
        // Without a clean start the check after the change would pass on an update region left
        // from before.
        ASSERT_FALSE(GetUpdateRect(Button(), nullptr, FALSE));
        change();
        EXPECT_TRUE(GetUpdateRect(Button(), nullptr, FALSE)) << name;
    }
}

TEST_F(FlatButtonTest, AFailingClickHandlerIsReportedAndTheButtonCarriesOn) {
    host.Flat.OnClick = [] { throw std::runtime_error("handler failed"); };
    input.Key(WM_KEYDOWN, VK_RETURN);
    ASSERT_EQ(desktop.messages.size(), 1u);
    // The handler throws a standard exception, so the text is the general Japanese line for an
    // unexpected error, then a line break and the exception's own words.
    EXPECT_EQ(desktop.messages[0].text,
              ui::FromUtf8("予期しないエラーが発生しました") + L"\nhandler failed");
    EXPECT_EQ(desktop.messages[0].owner, host.Handle());
    input.ClickAt(Button(), 40, 12);
    // The same handler fails again, for a second message. That it was reached, and that the face
    // is up, shows the first failure left no press or hold behind.
    EXPECT_EQ(desktop.messages.size(), 2u);
    EXPECT_EQ(host.Flat.Face(), ffUp);
}

TEST_F(FlatButtonTest, HoverFollowsThePointer) {
    EXPECT_FALSE(host.Flat.Hot());
    input.MoveTo(Button(), 40, 12);
    EXPECT_TRUE(host.Flat.Hot());
    // This point is in the form's own client coordinates, away from the button.
    input.MoveTo(host.Handle(), 280, 110);
    // Waits for the change instead of checking once, as word that the pointer has left may arrive
    // after the move itself.
    EXPECT_TRUE(input.WaitUntil([&] { return !host.Flat.Hot(); }));
    input.ClickAt(Button(), 40, 12);
    EXPECT_TRUE(host.Flat.Hot()) << "still over it after the click";
}

TEST_F(FlatButtonTest, TabPassesTheSpeedButtonsBy) {
    // The walk has two stops, the check box and the flat button. The second Tab comes back to the
    // flat button, so the speed button was passed by.
    input.Press(VK_TAB);
    EXPECT_TRUE(host.Other.Focused());
    input.Press(VK_TAB);
    EXPECT_TRUE(host.Flat.Focused());
    input.ClickAt(host.Cool.Handle(), 10, 5);
    EXPECT_EQ(host.coolClicks, 1);
    EXPECT_TRUE(host.Flat.Focused()) << "a speed button never takes the focus";
}

// A form description that leaves a size out gets the button's own: 91 by 25.
class DefaultSizeForm final : public ui::Form {
public:
    DefaultSizeForm(ui::Application& app, ui::DesktopServices& services) : Form(app, services) {
        CreateWindowFrom({.clientSize = {200, 100},
                          .caption = "defaults",
                          .font = {"ＭＳ Ｐゴシック", -12, SHIFTJIS_CHARSET}});
        // A zero stands for a size left out, one dimension at a time: {5, 5, 0, 0} becomes 91 by
        // 25, while {5, 40, 60, 0} keeps its 60 and takes just the height of 25.
        const std::array<ui::ControlPlacement, 2> controls{{
            {Unsized, {{5, 5, 0, 0}, "&A"}},
            {Narrow, {{5, 40, 60, 0}, "&B"}},
        }};
        AddControls(controls);
    }
    TFlatButton Unsized;
    TFlatButton Narrow;
};

TEST(FlatButtonDefaultsTest, SizeAndTabStopComeFromTheButton) {
    ui::Application app;
    RecordingDesktop desktop;
    DefaultSizeForm form(app, desktop);
    // The expected bounds are scaled by the form's real text height, so the test holds whatever
    // size the font comes out at on this system.
    const int text = form.TextHeight();
    EXPECT_EQ(form.Unsized.LaidOut(), ui::ScaleBounds({5, 5, 91, 25}, text));
    EXPECT_EQ(form.Narrow.LaidOut(), ui::ScaleBounds({5, 40, 60, 25}, text));
    EXPECT_TRUE(GetWindowLongW(form.Unsized.Handle(), GWL_STYLE) & WS_TABSTOP);
    EXPECT_TRUE(form.Unsized.DrawLine);
    EXPECT_EQ(form.Unsized.Face(), ffUp);
}

// Painting, sampled from what the button draws into a memory bitmap.
class FlatButtonPaintTest : public FlatButtonTest {
protected:
    // The four corners and the middle of each side of the outermost ring.
    static void ExpectRing(const Snapshot& shot, COLORREF topLeft, COLORREF bottomRight) {
        // Samples one pixel in the middle of each side. On a 91 by 25 button these are 0, 12 and
        // 45, 0 for the top left colour, then 90, 12 and 45, 24 for the bottom right one.
        const int w = shot.Width(), h = shot.Height();
        EXPECT_EQ(shot.At(0, h / 2), topLeft);
        EXPECT_EQ(shot.At(w / 2, 0), topLeft);
        EXPECT_EQ(shot.At(w - 1, h / 2), bottomRight);
        EXPECT_EQ(shot.At(w / 2, h - 1), bottomRight);
    }
    // Where the caption's ink is, inside the focus rectangle.
    static RECT CaptionBounds(const Snapshot& shot) {
        // Starts inside out, so the first ink pixel sets all four sides. With no ink at all it
        // stays that way, left greater than right, which callers can test for. Right and bottom
        // are exclusive, hence the x + 1 and y + 1 below.
        RECT bounds{shot.Width(), shot.Height(), 0, 0};
        // The margin of four pixels leaves out the outer ring and the focus rectangle two pixels
        // in, so hover and focus do not disturb the bounds.
        for (int y = 4; y < shot.Height() - 4; ++y) {
            for (int x = 4; x < shot.Width() - 4; ++x) {
                if (shot.At(x, y) == ButtonFace()) continue;
                bounds.left = std::min<LONG>(bounds.left, x);
                bounds.top = std::min<LONG>(bounds.top, y);
                bounds.right = std::max<LONG>(bounds.right, x + 1);
                bounds.bottom = std::max<LONG>(bounds.bottom, y + 1);
            }
        }
        return bounds;
    }
    // The button has the focus when a test starts, so tests of the look without a focus rectangle
    // call this first.
    void FocusElsewhere() {
        host.Other.SetFocus();
        input.Settle();
    }
};

TEST_F(FlatButtonPaintTest, AtRestAThinWhiteFrameAroundTheCaption) {
    FocusElsewhere();
    const Snapshot shot(Button());
    ExpectRing(shot, kWhite, kWhite);
    // One pixel in from the corner the face colour is back: the frame is a single pixel thick.
    EXPECT_EQ(shot.At(1, 1), ButtonFace());
    EXPECT_EQ(shot.At(2, shot.Height() / 2), ButtonFace()) << "no focus rectangle";
    EXPECT_GT(shot.Count(ButtonText()), 0) << "caption";
}

TEST_F(FlatButtonPaintTest, RaisedEdgeWhileThePointerIsOver) {
    FocusElsewhere();
    input.MoveTo(Button(), 40, 12);
    ExpectRing(Snapshot(Button()), ButtonHighlight(), ButtonShadow());
}

TEST_F(FlatButtonPaintTest, SunkenEdgeAndCaptionShiftedWhilePressed) {
    const RECT atRest = CaptionBounds(Snapshot(Button()));
    input.MoveTo(Button(), 40, 12);
    input.LeftDown();
    const Snapshot pressed(Button());
    // Released as soon as the picture is taken, so the left button is up again whatever the checks
    // below find.
    input.LeftUp();
    ExpectRing(pressed, ButtonShadow(), ButtonHighlight());
    const RECT shifted = CaptionBounds(pressed);
    // All four sides must move by one: the caption shifts right and down without changing its
    // size.
    EXPECT_EQ(shifted.left, atRest.left + 1);
    EXPECT_EQ(shifted.top, atRest.top + 1);
    EXPECT_EQ(shifted.right, atRest.right + 1);
    EXPECT_EQ(shifted.bottom, atRest.bottom + 1);
}

TEST_F(FlatButtonPaintTest, FocusRectangleWhileFocused) {
    // Dotted along the row two pixels in: some pixels inverted, none beyond its ends.
    const Snapshot focused(Button());
    const int w = focused.Width();
    // The strip is one pixel high and w - 4 wide. At a width of 91 that is 87 pixels, and those
    // not in the face colour must number more than 4. Without the focus, all 87 must be face.
    EXPECT_GT(w - 4 - focused.Count(ButtonFace(), {2, 2, w - 2, 3}), 4);
    // The single pixel at 1, 2, just left of the dotted row, must be untouched.
    EXPECT_EQ(focused.Count(ButtonFace(), {1, 2, 2, 3}), 1);
    FocusElsewhere();
    const Snapshot unfocused(Button());
    EXPECT_EQ(unfocused.Count(ButtonFace(), {2, 2, w - 2, 3}), w - 4);
}

TEST_F(FlatButtonPaintTest, DisabledCaptionIsEmbossedWithoutHoverEdge) {
    input.MoveTo(Button(), 40, 12);
    host.Flat.SetEnabled(false);
    const Snapshot shot(Button());
    // The pointer is over the button, yet the ring keeps its resting white on all sides.
    ExpectRing(shot, kWhite, kWhite);
    const RECT inside{2, 2, shot.Width() - 2, shot.Height() - 2};
    EXPECT_EQ(shot.Count(ButtonText(), inside), 0);
    EXPECT_GT(shot.Count(ButtonShadow(), inside), 0);
    EXPECT_GT(shot.Count(ButtonHighlight(), inside), 0);
    // The highlight copy lies one pixel down and right of the shadow one, which covers the rest.
    const RECT shadow = shot.BoundsOf(ButtonShadow(), inside);
    const RECT highlight = shot.BoundsOf(ButtonHighlight(), inside);
    EXPECT_EQ(highlight.right, shadow.right + 1);
    EXPECT_EQ(highlight.bottom, shadow.bottom + 1);
}

TEST_F(FlatButtonPaintTest, WithoutDrawLineOnlyTheCaptionShows) {
    FocusElsewhere();
    host.Flat.DrawLine = false;
    const Snapshot shot(Button());
    const RECT caption = CaptionBounds(shot);
    // Empty bounds would make the loop below accept a button with nothing painted on it.
    ASSERT_LT(caption.left, caption.right);
    for (int y = 0; y < shot.Height(); ++y) {
        for (int x = 0; x < shot.Width(); ++x) {
            const bool inCaption =
                x >= caption.left && x < caption.right && y >= caption.top && y < caption.bottom;
            if (!inCaption) {
                // Stops at the first wrong pixel, as a stray frame would otherwise report hundreds
                // of them.
                ASSERT_EQ(shot.At(x, y), ButtonFace()) << x << ", " << y;
            }
        }
    }
}

// The face reaches the screen through the real paint, buffer and all.
TEST_F(FlatButtonPaintTest, TheScreenShowsWhatThePaintDraws) {
    const Snapshot drawn(Button());
    // Makes sure there is ink to compare, so that two blank pictures cannot count as a match.
    ASSERT_GT(drawn.Count(ButtonText()), 0) << "caption";
    EXPECT_TRUE(ScreenComesToShow(Button(), drawn));
}

TEST_F(FlatButtonPaintTest, WhileTheFormIsDesignedTheRaisedEdgeAlwaysShows) {
    FocusElsewhere();
    // The pointer is not brought over the button, so the raised edge has to come from the
    // designing state.
    host.SetDesigning(true);
    ExpectRing(Snapshot(Button()), ButtonHighlight(), ButtonShadow());
}

}  // namespace
}  // namespace tintframe::testing
