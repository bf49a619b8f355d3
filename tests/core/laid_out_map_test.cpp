#include "legibility/measure/laid_out_map.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "histogram_of.h"
#include "legibility/colour/blend.h"

namespace tintframe {
namespace {

constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kPage{20, 40, 200};
constexpr Rgb kHatch{255, 0, 255};
// White text reads over kDark and kBlack, is under 4.5:1 over kMid and
// under 3:1 over kLight and kWhite.
constexpr Rgb kDark{100, 100, 100};
constexpr Rgb kMid{130, 130, 130};
constexpr Rgb kLight{150, 150, 150};

struct Image {
    std::size_t width;
    std::size_t height;
    std::vector<Rgb> pixels;  // row after row
};

LuminancePlane PlaneOf(const Image& image) {
    LuminancePlane plane{image.width, image.height, {}};
    for (const Rgb p : image.pixels) plane.keys.push_back(KeyOf(p));
    return plane;
}

void Put(std::uint8_t* pixel, Rgb colour) {
    pixel[0] = colour.blue;
    pixel[1] = colour.green;
    pixel[2] = colour.red;
    pixel[3] = 255;
}

Rgb Got(const MapPicture& picture, std::size_t i) {
    const std::uint8_t* pixel = picture.bgra.data() + i * 4;
    return {pixel[2], pixel[1], pixel[0]};
}

// The image itself as its small copy, or every `step`-th pixel of it.
MapPicture SmallCopy(const Image& image, std::size_t step) {
    MapPicture picture{image.width / step, image.height / step, {}};
    picture.bgra.resize(picture.width * picture.height * 4);
    for (std::size_t y = 0; y < picture.height; ++y) {
        for (std::size_t x = 0; x < picture.width; ++x) {
            Put(picture.bgra.data() + (y * picture.width + x) * 4,
                image.pixels[y * step * image.width + x * step]);
        }
    }
    return picture;
}

CanvasBackgroundMap MapOf(const CanvasBackground& background, const Image& image) {
    auto made = CanvasBackgroundMap::Make(background, background.area, image.width, image.height);
    return std::get<CanvasBackgroundMap>(made);
}

// The map worked out the slow way: every shown pixel sampled on a fine grid
// of points through the background map, each box found by testing every
// shown pixel against it.
MapPicture Model(const LaidOutPage& page, const Image& image, const ReadingByKey& reading,
                 const std::vector<CssRect>& boxes, std::optional<Rgba> backing, PictureSize size) {
    constexpr int kSamples = 32;
    const double across = page.width / static_cast<double>(size.width);
    const double down = page.height / static_cast<double>(size.height);
    MapPicture shown{size.width, size.height,
                     std::vector<std::uint8_t>(size.width * size.height * 4)};
    std::vector<PixelReading> map(size.width * size.height, PixelReading::kReads);
    std::vector<bool> under(map.size(), false);
    std::vector<bool> outline(map.size(), false);
    for (const CssRect& box : boxes) {
        std::vector<bool> mine(map.size(), false);
        std::size_t left = size.width, right = 0, top = size.height, bottom = 0;
        for (std::size_t y = 0; y < size.height; ++y) {
            for (std::size_t x = 0; x < size.width; ++x) {
                const double l = static_cast<double>(x) * across;
                const double t = static_cast<double>(y) * down;
                const bool meetsX = box.width > 0 ? box.x < l + across && box.x + box.width > l
                                                  : l <= box.x && box.x < l + across;
                const bool meetsY = box.height > 0 ? box.y < t + down && box.y + box.height > t
                                                   : t <= box.y && box.y < t + down;
                if (!meetsX || !meetsY) continue;
                mine[y * size.width + x] = true;
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
        for (std::size_t i = 0; i < map.size(); ++i) {
            if (!mine[i]) continue;
            under[i] = true;
            const std::size_t x = i % size.width;
            const std::size_t y = i / size.width;
            if (x == left || x == right || y == top || y == bottom) outline[i] = true;
        }
    }
    for (std::size_t y = 0; y < size.height; ++y) {
        for (std::size_t x = 0; x < size.width; ++x) {
            const std::size_t i = y * size.width + x;
            const double l = static_cast<double>(x) * across;
            const double t = static_cast<double>(y) * down;
            const auto centre = page.background.AtPoint(l + across / 2, t + down / 2);
            Rgb colour = page.colour;
            if (centre) {
                const std::size_t px = centre->x * page.picture.width / image.width;
                const std::size_t py = centre->y * page.picture.height / image.height;
                const std::uint8_t* in =
                    page.picture.bgra.data() + (py * page.picture.width + px) * 4;
                colour = {in[2], in[1], in[0]};
            }
            if (under[i]) {
                if (backing) colour = Over(*backing, colour);
                for (int sy = 0; sy < kSamples; ++sy) {
                    for (int sx = 0; sx < kSamples; ++sx) {
                        const auto at = page.background.AtPoint(l + (sx + 0.5) * across / kSamples,
                                                                t + (sy + 0.5) * down / kSamples);
                        if (!at) continue;
                        const PixelReading r =
                            reading[page.plane.keys[at->y * image.width + at->x]];
                        map[i] = std::max(map[i], r);
                    }
                }
            }
            Put(shown.bgra.data() + i * 4, colour);
        }
    }
    std::vector<Rgb> edge(map.size());
    for (std::size_t i = 0; i < map.size(); ++i) edge[i] = HatchEdge(Got(shown, i));
    MarkFailures(shown, map, kHatch);
    for (std::size_t i = 0; i < map.size(); ++i) {
        if (outline[i])
            Put(shown.bgra.data() + i * 4, map[i] == PixelReading::kReads ? edge[i] : kHatch);
    }
    return shown;
}

// Four by three, each column and row different.
Image Sampler() {
    return {4,
            3,
            {kBlack, kWhite, kDark, kMid,    //
             kLight, kDark, kBlack, kWhite,  //
             kMid, kBlack, kLight, kDark}};
}

CanvasBackground Placed(double width, double height, RepeatKind repeat, double x, double y,
                        BackgroundSize size = {}) {
    CanvasBackground background;
    background.imageWidth = 4;
    background.imageHeight = 3;
    background.repeatX = background.repeatY = repeat;
    background.positionX = {0, x};
    background.positionY = {0, y};
    background.size = size;
    background.area = {0, 0, width, height};
    return background;
}

// Black but for one light pixel, which alone fails.
Image Lone(std::size_t x = 2, std::size_t y = 1) {
    Image image{4, 3, std::vector<Rgb>(12, kBlack)};
    image.pixels[y * 4 + x] = kLight;
    return image;
}

// An image twice across and down, for a small copy of half its size.
Image Twice(const Image& image) {
    Image twice{image.width * 2, image.height * 2, {}};
    for (std::size_t y = 0; y < twice.height; ++y) {
        for (std::size_t x = 0; x < twice.width; ++x) {
            twice.pixels.push_back(
                image.pixels[(y % image.height) * image.width + x % image.width]);
        }
    }
    return twice;
}

struct Case {
    const char* name;
    CanvasBackground background;
    PictureSize size;
    std::vector<CssRect> boxes;
    std::optional<Rgba> backing = std::nullopt;
    Image image = Sampler();
    std::size_t step = 1;  // of the small copy
};

TEST(LaidOutMap, DrawsWhatTheSlowModelDraws) {
    constexpr auto kRepeat = RepeatKind::kRepeat;
    constexpr auto kNoRepeat = RepeatKind::kNoRepeat;
    using Kind = BackgroundSize::Kind;
    const std::vector<CssRect> lines = {{1, 1, 10, 2}, {1, 4, 14, 2}, {1, 7, 6, 2}};
    const std::vector<Case> cases = {
        {"a pixel a point, tiled", Placed(16, 12, kRepeat, 0, 0), {16, 12}, lines},
        {"two points a pixel: the worst of four", Placed(16, 12, kRepeat, 0, 0), {8, 6}, lines},
        {"a third of the size, cells across tiles", Placed(16, 12, kRepeat, 0, 0), {5, 4}, lines},
        {"larger than the page", Placed(16, 12, kRepeat, 0, 0), {32, 24}, lines},
        {"no-repeat, placed off the origin",
         Placed(16, 12, kNoRepeat, 5, 3),
         {16, 12},
         {{0, 0, 16, 12}, {4, 2, 6, 5}}},
        {"no-repeat, halved", Placed(16, 12, kNoRepeat, 5, 3), {8, 6}, {{3, 1, 9, 9}}},
        {"negative and fractional position", Placed(16, 12, kRepeat, -1.5, -0.75), {8, 6}, lines},
        {"scaled up 2.5 times, no-repeat",
         Placed(16, 12, kNoRepeat, 0.5, 0,
                {Kind::kAxes, LengthPercentage{0, 10}, LengthPercentage{0, 7.5}}),
         {16, 12},
         lines},
        {"tiled small: each pixel covers whole tiles",
         Placed(16, 12, kRepeat, 0.25, 0,
                {Kind::kAxes, LengthPercentage{0, 2}, LengthPercentage{0, 1.5}}),
         {4, 3},
         {{0, 0, 7, 5}, {8, 6, 8, 6}}},
        {"boxes at the edges and past them",
         Placed(16, 12, kRepeat, 0, 0),
         {8, 6},
         {{0, 0, 3, 12}, {13, -4, 9, 6}, {-2, 10, 30, 5}}},
        {"a box outside the page", Placed(16, 12, kRepeat, 0, 0), {8, 6}, {{20, 3, 4, 4}}},
        {"boxes overlapping",
         Placed(16, 12, kRepeat, 0, 0),
         {16, 12},
         {{2, 2, 8, 6}, {5, 4, 8, 6}, {6, 5, 1, 1}}},
        {"boxes smaller than a pixel and of no size",
         Placed(16, 12, kRepeat, 0, 0),
         {8, 6},
         {{3.2, 3.2, 0.3, 0.3}, {9, 5, 0, 0}, {12, 2, 0, 5}, {1.5, 10, 0.25, 1}}},
        {"a box edge on a pixel's edge", Placed(16, 12, kRepeat, 0, 0), {8, 6}, {{2, 2, 4, 4}}},
        {"a translucent backing under the boxes",
         Placed(16, 12, kRepeat, 0, 0),
         {16, 12},
         lines,
         Rgba{0, 0, 0, 60}},
        {"a smaller copy of the image",
         Placed(16, 12, kRepeat, 0, 0,
                {Kind::kAxes, LengthPercentage{0, 8}, LengthPercentage{0, 6}}),
         {16, 12},
         lines,
         std::nullopt,
         Twice(Sampler()),
         2},
        {"no boxes", Placed(16, 12, kRepeat, 0, 0), {8, 6}, {}},
        {"one failing pixel, halved", Placed(16, 12, kRepeat, 0, 0), {8, 6}, lines, {}, Lone()},
        {"one failing pixel, a third", Placed(16, 12, kRepeat, 0, 0), {5, 4}, lines, {}, Lone()},
        {"one failing pixel, tiled small",
         Placed(16, 12, kRepeat, 0.25, 0,
                {Kind::kAxes, LengthPercentage{0, 2}, LengthPercentage{0, 1.5}}),
         {4, 3},
         {{0, 0, 7, 5}, {8, 6, 8, 6}},
         {},
         Lone()},
        {"one failing pixel, tiled across a pixel's width",
         Placed(16, 12, kRepeat, 0.5, 0.5,
                {Kind::kAxes, LengthPercentage{0, 3}, LengthPercentage{0, 2.25}}),
         {8, 6},
         {{0, 0, 16, 12}},
         {},
         Lone()},
        {"one failing pixel at a tile's corner, cells across tiles",
         Placed(16, 12, kRepeat, 0.5, 0.5),
         {8, 6},
         {{0, 0, 16, 12}},
         {},
         Lone(0, 0)},
        {"one failing pixel, no-repeat, larger than the page",
         Placed(16, 12, kNoRepeat, 6, 4),
         {32, 24},
         {{5, 3, 6, 5}},
         {},
         Lone()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Image& used = c.image;
        CanvasBackground background = c.background;
        background.imageWidth = static_cast<double>(used.width);
        background.imageHeight = static_cast<double>(used.height);
        const CanvasBackgroundMap map = MapOf(background, used);
        const LuminancePlane plane = PlaneOf(used);
        const MapPicture small = SmallCopy(used, c.step);
        const LaidOutPage page{
            small, plane, map, kPage, background.area.width, background.area.height};
        const ReadingByKey reading(Opaque(kWhite), HistogramOf(used.pixels), c.backing);
        const MapPicture got = LaidOutMap(page, reading, c.boxes, c.backing, c.size, kHatch);
        const MapPicture want = Model(page, used, reading, c.boxes, c.backing, c.size);
        ASSERT_EQ(got.width, c.size.width);
        ASSERT_EQ(got.height, c.size.height);
        for (std::size_t i = 0; i < want.width * want.height; ++i) {
            const Rgb g = Got(got, i);
            const Rgb w = Got(want, i);
            EXPECT_TRUE(g == w) << "at " << i % want.width << ", " << i / want.width << ": "
                                << int{g.red} << "," << int{g.green} << "," << int{g.blue}
                                << " instead of " << int{w.red} << "," << int{w.green} << ","
                                << int{w.blue};
        }
    }
}

// A 400 x 300 black image with one white pixel, at natural size over a
// page of its size, shown at a quarter: the shown pixels in `hatch`.
std::vector<std::size_t> HatchedUnder(const std::vector<CssRect>& boxes) {
    struct Fixture {
        Image image{400, 300, std::vector<Rgb>(400 * 300, kBlack)};
        CanvasBackground placed = Placed(400, 300, RepeatKind::kRepeat, 0, 0);
        std::optional<CanvasBackgroundMap> map;
        LuminancePlane plane;
        MapPicture small;
        std::optional<ReadingByKey> reading;
        Fixture() {
            image.pixels[157 * 400 + 213] = kWhite;
            placed.imageWidth = 400;
            placed.imageHeight = 300;
            map = MapOf(placed, image);
            plane = PlaneOf(image);
            small = SmallCopy(image, 4);
            reading.emplace(Opaque(kWhite), HistogramOf(image.pixels), std::nullopt);
        }
    };
    static const Fixture fixture;
    const MapPicture shown =
        LaidOutMap({fixture.small, fixture.plane, *fixture.map, kPage, 400, 300}, *fixture.reading,
                   boxes, std::nullopt, {100, 75}, kHatch);
    std::vector<std::size_t> hatched;
    for (std::size_t i = 0; i < shown.width * shown.height; ++i) {
        if (Got(shown, i) == kHatch) hatched.push_back(i);
    }
    return hatched;
}

TEST(LaidOutMap, AFailingPixelShowsUnderABoxAndNowhereElse) {
    const std::vector<std::size_t> where{39 * 100 + 53};
    EXPECT_EQ(HatchedUnder({{200, 150, 40, 20}}), where);
    // A box smaller than a shown pixel is its outline alone, in the hatch.
    EXPECT_EQ(HatchedUnder({{213.2, 157.2, 0.5, 0.5}}), where);
    // A shown pixel a box reaches into is measured whole: this one starts
    // in the next.
    EXPECT_EQ(HatchedUnder({{0, 0, 100, 60}, {216, 0, 184, 300}}), std::vector<std::size_t>{});
    EXPECT_EQ(HatchedUnder({}), std::vector<std::size_t>{});
}

TEST(LaidOutMap, RefusesWhatItCannotDraw) {
    const Image image = Sampler();
    const CanvasBackground placed = Placed(16, 12, RepeatKind::kRepeat, 0, 0);
    const CanvasBackgroundMap map = MapOf(placed, image);
    const LuminancePlane plane = PlaneOf(image);
    const MapPicture small = SmallCopy(image, 1);
    const ReadingByKey reading(Opaque(kWhite), HistogramOf(image.pixels), std::nullopt);
    const std::vector<CssRect> boxes{{0, 0, 4, 4}};
    const auto draw = [&](const LaidOutPage& page) {
        return LaidOutMap(page, reading, boxes, std::nullopt, {8, 6}, kHatch);
    };
    EXPECT_THROW(draw({small, LuminancePlane{}, map, kPage, 16, 12}), std::invalid_argument);
    EXPECT_THROW(draw({MapPicture{}, plane, map, kPage, 16, 12}), std::invalid_argument);
    const LuminancePlane other = PlaneOf(Twice(image));
    EXPECT_THROW(draw({small, other, map, kPage, 16, 12}), std::invalid_argument);
    EXPECT_THROW(draw({small, plane, map, kPage, 0, 12}), std::invalid_argument);
    EXPECT_THROW(draw({small, plane, map, kPage, 16, std::nan("")}), std::invalid_argument);
    // Boxes the browser could not have sent draw nothing.
    const std::vector<CssRect> absurd{
        {std::nan(""), 0, 4, 4}, {0, 0, -4, 4}, {0, 0, 1e308, 1e308}, {-1e308, -1e308, 1, 1}};
    const MapPicture shown = LaidOutMap({small, plane, map, kPage, 16, 12}, reading, absurd,
                                        std::nullopt, {8, 6}, kHatch);
    EXPECT_EQ(shown.width * shown.height * 4, shown.bgra.size());
}

}  // namespace
}  // namespace tintframe
