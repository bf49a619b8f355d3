#include "ui/portable/geometry.h"

#include <gtest/gtest.h>

namespace tintframe::ui {
namespace {

struct ScaleCase {
    int designed;
    int textHeight;
    int scaled;
};

TEST(GeometryTest, LengthsGrowWithTheTextHeightRoundedToTheNearestPixel) {
    const ScaleCase table[] = {
        {431, 12, 431},                  // 96 dpi: as designed
        {431, 15, 539},                  // 120 dpi: 538.75
        {431, 18, 647},                  // 144 dpi: 646.5 rounds up
        {17, 15, 21},                    // 21.25
        {6, 15, 8},                      // 7.5 rounds up
        {-6, 15, -8},                    // and mirrors below zero
        {0, 18, 0},     {213, 11, 195},  // a smaller font shrinks: 195.25
    };
    for (const ScaleCase& c : table) {
        EXPECT_EQ(ScaleLength(c.designed, c.textHeight), c.scaled)
            << c.designed << " at text height " << c.textHeight;
    }
    EXPECT_EQ(ScaleBounds({4, 78, 423, 132}, 18), (Bounds{6, 117, 635, 198}));
    EXPECT_EQ(ScaleSize({431, 213}, 15), (Size{539, 266}));
}

TEST(GeometryTest, APointIsInsideFromZeroUpToButNotIncludingTheSize) {
    const Size button{91, 25};
    struct Case {
        int x, y;
        bool inside;
    };
    const Case table[] = {
        {0, 0, true},    {90, 24, true},  {45, 12, true},  {91, 12, false},
        {45, 25, false}, {-1, 12, false}, {45, -1, false}, {91, 25, false},
    };
    for (const Case& c : table) {
        EXPECT_EQ(Contains(button, c.x, c.y), c.inside) << c.x << ", " << c.y;
    }
    EXPECT_FALSE(Contains({0, 0}, 0, 0)) << "an empty area holds no point";
}

struct AnchorCase {
    const char* name;
    Anchors anchors;
    Size parent;
    Bounds expected;
};

TEST(GeometryTest, AnchoredControlsFollowTheSidesTheyAreTiedTo) {
    const Bounds laidOut{4, 78, 423, 132};
    const Size laidOutParent{431, 213};
    const AnchorCase table[] = {
        {"left top stays", kAnchorLeftTop, {531, 263}, laidOut},
        {"all sides stretch", kAnchorAll, {531, 263}, {4, 78, 523, 182}},
        {"left right stretches across",
         kAnchorLeft | kAnchorTop | kAnchorRight,
         {531, 263},
         {4, 78, 523, 132}},
        {"right only moves", kAnchorRight | kAnchorTop, {531, 263}, {104, 78, 423, 132}},
        {"bottom only moves down", kAnchorLeft | kAnchorBottom, {531, 263}, {4, 128, 423, 132}},
        {"smaller parent shrinks", kAnchorAll, {331, 113}, {4, 78, 323, 32}},
        {"never below zero", kAnchorAll, {0, 0}, {4, 78, 0, 0}},
        {"same size is no change", kAnchorAll, laidOutParent, laidOut},
    };
    for (const AnchorCase& c : table) {
        EXPECT_EQ(AnchoredBounds(laidOut, laidOutParent, c.parent, c.anchors), c.expected)
            << c.name;
    }
}

TEST(GeometryTest, AWindowIsKeptInsideTheAreaMovingAsLittleAsItTakes) {
    const Bounds screen{0, 0, 1280, 1024};
    struct Case {
        const char* name;
        Bounds window;
        Bounds kept;
    };
    const Case table[] = {
        {"inside stays", {100, 100, 400, 300}, {100, 100, 400, 300}},
        {"past the right edge", {1100, 100, 400, 300}, {880, 100, 400, 300}},
        {"below the bottom", {100, 900, 400, 300}, {100, 724, 400, 300}},
        {"above and left", {-50, -20, 400, 300}, {0, 0, 400, 300}},
        {"wider than the area", {300, 100, 1500, 300}, {0, 100, 1500, 300}},
        {"touching the corner", {880, 724, 400, 300}, {880, 724, 400, 300}},
    };
    for (const Case& c : table) {
        EXPECT_EQ(KeptInside(c.window, screen), c.kept) << c.name;
    }
    EXPECT_EQ(KeptInside({0, 0, 100, 100}, {-1280, 40, 1280, 984}), (Bounds{-100, 40, 100, 100}))
        << "a screen left of the first";
}

TEST(GeometryTest, OverlapCountsTheSharedPixels) {
    EXPECT_EQ(OverlapArea({0, 0, 100, 50}, {50, 25, 100, 100}), 50 * 25);
    EXPECT_EQ(OverlapArea({0, 0, 100, 50}, {100, 0, 10, 10}), 0) << "edges that touch share none";
    EXPECT_EQ(OverlapArea({0, 0, 100, 50}, {200, 200, 10, 10}), 0);
    EXPECT_EQ(OverlapArea({-50000, -50000, 100000, 100000}, {-50000, -50000, 100000, 100000}),
              10000000000LL)
        << "no overflow";
}

TEST(GeometryTest, AWindowFromTheSettingsIsFittedToTheWorkArea) {
    const Bounds screen{0, 0, 1280, 994};  // a task bar below
    const Size minimum{380, 240};
    struct Case {
        const char* name;
        Bounds area;
        Bounds wanted;
        Bounds fitted;
    };
    const Case table[] = {
        {"inside stays", screen, {400, 260, 600, 250}, {400, 260, 600, 250}},
        {"title bar above and left of the screen",
         screen,
         {-300, -200, 600, 250},
         {0, 0, 600, 250}},
        {"past the right and the task bar", screen, {1200, 900, 600, 250}, {680, 744, 600, 250}},
        {"a sliver grows to the minimum", screen, {400, 260, 5, 5}, {400, 260, 380, 240}},
        {"too small one way only", screen, {400, 260, 600, 100}, {400, 260, 600, 240}},
        {"larger than the area shrinks to it", screen, {100, 100, 2000, 1500}, {0, 0, 1280, 994}},
        {"a second screen to the right",
         {1280, 0, 1024, 768},
         {2200, 700, 600, 250},
         {1704, 518, 600, 250}},
        {"a screen smaller than the minimum: its top left corner",
         {0, 0, 300, 200},
         {50, 50, 100, 100},
         {0, 0, 380, 240}},
    };
    for (const Case& c : table) {
        EXPECT_EQ(FittedToWorkArea(c.wanted, minimum, c.area), c.fitted) << c.name;
    }
}

TEST(GeometryTest, AWindowFirstGoesBesideItsOwnerCoveringNothingOfIt) {
    const Size report{716, 360};
    const Size minimum{400, 300};
    const Bounds main{130, 130, 447, 260};
    struct Case {
        const char* name;
        Bounds area;
        Bounds owner;
        Bounds placed;
    };
    const Case table[] = {
        {"right when there is room", {0, 0, 1920, 1080}, main, {577, 130, 716, 360}},
        {"below on 1024 x 768", {0, 0, 1024, 768}, main, {130, 390, 716, 360}},
        {"left of an owner on the right",
         {0, 0, 1920, 1080},
         {1200, 100, 447, 260},
         {484, 100, 716, 360}},
        {"below, moved in from the right edge",
         {0, 0, 1024, 768},
         {500, 100, 447, 260},
         {308, 360, 716, 360}},
        {"no room: right, where it covers least",
         {0, 0, 1024, 768},
         {130, 450, 447, 260},
         {308, 408, 716, 360}},
        {"no room: left, where it covers least",
         {0, 0, 1024, 768},
         {560, 450, 447, 260},
         {0, 408, 716, 360}},
        {"no room: below, where it covers least",
         {0, 0, 800, 600},
         {100, 100, 600, 400},
         {84, 240, 716, 360}},
        {"a second screen", {-1280, 0, 1280, 1024}, {-1200, 100, 447, 260}, {-753, 100, 716, 360}},
    };
    for (const Case& c : table) {
        const Bounds placed = PlacedBeside(report, minimum, c.owner, c.area);
        EXPECT_EQ(placed, c.placed) << c.name;
        EXPECT_EQ(KeptInside(placed, c.area), placed) << c.name;
    }
}

TEST(GeometryTest, RepeatedResizesDoNotDrift) {
    // Each position counts from the layout, so shrinking to nothing and back restores it.
    const Bounds laidOut{4, 78, 423, 132};
    const Size laidOutParent{431, 213};
    EXPECT_EQ(AnchoredBounds(laidOut, laidOutParent, {10, 10}, kAnchorAll), (Bounds{4, 78, 2, 0}));
    EXPECT_EQ(AnchoredBounds(laidOut, laidOutParent, laidOutParent, kAnchorAll), laidOut);
}

}  // namespace
}  // namespace tintframe::ui
