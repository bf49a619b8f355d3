// The hover-framed speed button: its frame and edge over the plain speed
// button's own looks, sampled from what it draws into a memory bitmap.
#include <gtest/gtest.h>

#include "button_host.h"
#include "pixels.h"

namespace tintframe::testing {
namespace {

// Takes pictures of the host's Cool button in one state after another and checks them against
// system colours or against the Plain button put in a matching state. The tests move and press
// through the input helper first and take the Snapshot after, because a picture holds only the
// look of that moment. OnRing splits a picture into its one-pixel border and the rest, so a test
// can allow a difference in the frame and none within.
class CoolFlatButtonTest : public ButtonTest {
protected:
    HWND Cool() const { return host.Cool.Handle(); }

    // Whether a pixel lies on the outermost ring.
    static bool OnRing(const Snapshot& shot, int x, int y) {
        return x == 0 || y == 0 || x == shot.Width() - 1 || y == shot.Height() - 1;
    }
    // Pixels where the two differ, counted on the ring and inside it.
    static std::pair<int, int> Differences(const Snapshot& a, const Snapshot& b) {
        // The loops run over a's size alone, so both pictures must have the same size. The result
        // gives the ring count first, then the inside count.
        int ring = 0, inside = 0;
        for (int y = 0; y < a.Height(); ++y) {
            for (int x = 0; x < a.Width(); ++x) {
                if (a.At(x, y) != b.At(x, y)) ++(OnRing(a, x, y) ? ring : inside);
            }
        }
        return {ring, inside};
    }
};

TEST_F(CoolFlatButtonTest, FlatByDefault) {
    EXPECT_TRUE(host.Cool.Flat());
    EXPECT_FALSE(host.Plain.Flat());
}

TEST_F(CoolFlatButtonTest, AtRestAWhiteOutlineAroundThePlainFlatLook) {
    // Plain starts out not flat, so it has to be made flat before the insides can match.
    host.Plain.SetFlat(true);
    const Snapshot cool(Cool());
    for (int y = 0; y < cool.Height(); ++y) {
        for (int x = 0; x < cool.Width(); ++x) {
            if (OnRing(cool, x, y)) {
                ASSERT_EQ(cool.At(x, y), kWhite) << x << ", " << y;
            }
        }
    }
    EXPECT_EQ(cool.At(1, 1), ButtonFace()) << "the form's colour inside";
    const auto [ring, inside] = Differences(cool, Snapshot(host.Plain.Handle()));
    EXPECT_EQ(inside, 0) << "otherwise the speed button's own face and caption";
    EXPECT_GT(ring, 0);
}

// The face reaches the screen through the real paint, buffer and all.
TEST_F(CoolFlatButtonTest, TheScreenShowsWhatThePaintDraws) {
    const Snapshot drawn(Cool());
    ASSERT_EQ(drawn.At(0, 0), kWhite);
    EXPECT_TRUE(ScreenComesToShow(Cool(), drawn));
}

TEST_F(CoolFlatButtonTest, RaisedEdgeWhileThePointerIsOver) {
    input.MoveTo(Cool(), 10, 5);
    EXPECT_TRUE(host.Cool.Hover());
    const Snapshot shot(Cool());
    // The samples sit at the middle of the sides, away from the corners where light and dark edges
    // meet.
    EXPECT_EQ(shot.At(0, shot.Height() / 2), ButtonHighlight());
    EXPECT_EQ(shot.At(shot.Width() - 1, shot.Height() / 2), ButtonShadow());
    EXPECT_EQ(shot.At(shot.Width() / 2, shot.Height() - 1), ButtonShadow());
    input.MoveTo(host.Handle(), 280, 110);
    // Hover may end only some time after the move, hence the wait before the next picture.
    EXPECT_TRUE(input.WaitUntil([&] { return !host.Cool.Hover(); }));
    EXPECT_EQ(Snapshot(Cool()).At(shot.Width() - 1, shot.Height() / 2), kWhite);
}

TEST_F(CoolFlatButtonTest, PressedItShowsOnlyTheSpeedButtonsPressedLook) {
    host.Plain.SetFlat(true);
    input.MoveTo(Cool(), 10, 5);
    input.LeftDown();
    const Snapshot cool(Cool());
    // Released before the pointer moves on, so that each button gets one whole click, as the
    // counts below check.
    input.LeftUp();
    input.MoveTo(host.Plain.Handle(), 10, 5);
    input.LeftDown();
    const Snapshot plain(host.Plain.Handle());
    input.LeftUp();
    // The same left side is highlighted under a pointer that isn't pressing.
    EXPECT_EQ(cool.At(0, cool.Height() / 2), ButtonShadow()) << "sunken";
    EXPECT_TRUE(cool == plain);
    EXPECT_EQ(host.coolClicks, 1);
    EXPECT_EQ(host.plainClicks, 1);
}

TEST_F(CoolFlatButtonTest, NotFlatItLooksExactlyLikeThePlainSpeedButton) {
    host.Cool.SetFlat(false);
    EXPECT_TRUE(Snapshot(Cool()) == Snapshot(host.Plain.Handle()));
    input.MoveTo(Cool(), 10, 5);
    ASSERT_TRUE(host.Cool.Hover());
    // The pointer is over Cool alone, so equality shows that hovering adds nothing here.
    EXPECT_TRUE(Snapshot(Cool()) == Snapshot(host.Plain.Handle())) << "over it too";
}

TEST_F(CoolFlatButtonTest, DisabledNeitherFrameNorEdge) {
    // The pointer goes over the button while it is still enabled, so a leftover raised edge would
    // show up in the comparison.
    input.MoveTo(Cool(), 10, 5);
    host.Cool.SetEnabled(false);
    host.Plain.SetFlat(true);
    host.Plain.SetEnabled(false);
    EXPECT_TRUE(Snapshot(Cool()) == Snapshot(host.Plain.Handle()));
}

}  // namespace
}  // namespace tintframe::testing
