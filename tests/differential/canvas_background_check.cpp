// The canvas background map against Chromium's screenshots.
//   canvas_background_check write FOLDER    the image, the pages, cases.txt
//   canvas_background_check compare FOLDER  each page's shot-<ratio>.png
// Each page puts a small image of distinct colours on the canvas with one
// setting, over a page colour no pixel of the image has; every device pixel
// of the screenshot must be the image pixel the map gives there, or the page
// colour where it gives none. Scaled images are drawn pixelated, so the
// browser paints the nearest pixel, as the map gives it; at 2x and 1.5x
// only those are compared, as unpixelated ones are filtered there.

#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "image/png_rows.h"
#include "legibility/measure/canvas_background.h"
#include "png_maker.h"
#include "png_shot.h"

namespace tintframe {
namespace {

constexpr std::uint32_t kImageWidth = 5;
constexpr std::uint32_t kImageHeight = 3;
constexpr int kViewportWidth = 200;
constexpr int kViewportHeight = 150;
constexpr std::array<std::uint8_t, 3> kPage{0, 255, 0};

std::array<std::uint8_t, 3> ImageColour(std::uint32_t x, std::uint32_t y) {
    return {static_cast<std::uint8_t>(40 * x + 20), static_cast<std::uint8_t>(60 * y + 30),
            static_cast<std::uint8_t>(100 + 7 * (3 * x + y))};
}

struct Case {
    const char* css;  // the background's own declarations
    CanvasBackground background;
    bool pixelated;
    // Not shot at 1.5x, where Chromium paints it otherwise than the map: a
    // lone tile's edge between device pixels smoothed into the page's colour
    // (a pixel of neither), or a tile of a fractional number of device
    // pixels, some of whose edges fall a pixel off.
    bool notAtOneAndAHalf = false;
};

CanvasBackground Background(RepeatKind x, RepeatKind y, LengthPercentage px, LengthPercentage py,
                            BackgroundSize size = {}) {
    CanvasBackground background;
    background.imageWidth = kImageWidth;
    background.imageHeight = kImageHeight;
    background.repeatX = x;
    background.repeatY = y;
    background.positionX = px;
    background.positionY = py;
    background.size = size;
    return background;
}

std::vector<Case> Cases() {
    const auto repeat = RepeatKind::kRepeat;
    const auto none = RepeatKind::kNoRepeat;
    using Kind = BackgroundSize::Kind;
    return {
        {"", Background(repeat, repeat, {}, {}), false},
        {"background-position: 7px 2px", Background(repeat, repeat, {0, 7}, {0, 2}), false},
        {"background-position: -3px -1px", Background(repeat, repeat, {0, -3}, {0, -1}), false},
        {"background-position: right 10px bottom 4px",
         Background(repeat, repeat, {100, -10}, {100, -4}), false},
        {"background-position: 20% 0", Background(repeat, repeat, {20, 0}, {}), false},
        {"background-repeat: no-repeat; background-position: 30px 20px",
         Background(none, none, {0, 30}, {0, 20}), false},
        {"background-repeat: repeat-x; background-position: 0 10px",
         Background(repeat, none, {}, {0, 10}), false},
        {"background-repeat: repeat-y; background-position: 12px 0",
         Background(none, repeat, {0, 12}, {}), false},
        {"background-position: 7px 2px", Background(repeat, repeat, {0, 7}, {0, 2}), true},
        {"background-repeat: no-repeat; background-position: right 10px bottom 4px",
         Background(none, none, {100, -10}, {100, -4}), true, true},
        {"background-size: auto 4px",
         Background(repeat, repeat, {}, {}, {Kind::kAxes, {}, LengthPercentage{0, 4}}), true},
        {"background-size: 6.5px 3.25px",
         Background(repeat, repeat, {}, {},
                    {Kind::kAxes, LengthPercentage{0, 6.5}, LengthPercentage{0, 3.25}}),
         true, true},
        {"background-size: 10px 6px",
         Background(repeat, repeat, {}, {},
                    {Kind::kAxes, LengthPercentage{0, 10}, LengthPercentage{0, 6}}),
         true},
        {"background-size: 20px",
         Background(repeat, repeat, {}, {}, {Kind::kAxes, LengthPercentage{0, 20}, {}}), true},
        {"background-size: cover; background-repeat: no-repeat",
         Background(none, none, {}, {}, {Kind::kCover, {}, {}}), true},
        {"background-size: contain; background-repeat: no-repeat",
         Background(none, none, {}, {}, {Kind::kContain, {}, {}}), true},
    };
}

// The pixel ratios a case is shot at: scaled up unpixelated, the browser
// filters (see the top).
std::string Ratios(const Case& c) {
    if (!c.pixelated) return " 1";
    return c.notAtOneAndAHalf ? " 1 2" : " 1 2 1.5";
}

int Write(const std::string& folder) {
    testing::PngPicture picture;
    picture.width = kImageWidth;
    picture.height = kImageHeight;
    picture.colourType = 2;
    for (std::uint32_t y = 0; y < kImageHeight; ++y) {
        for (std::uint32_t x = 0; x < kImageWidth; ++x) {
            const auto colour = ImageColour(x, y);
            picture.samples.push_back({colour[0], colour[1], colour[2]});
        }
    }
    std::ofstream(folder + "/image.png", std::ios::binary) << testing::PngFile(picture);
    std::ofstream list(folder + "/cases.txt");
    const std::vector<Case> cases = Cases();
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const std::string name = "case-" + std::to_string(i);
        std::ofstream(folder + "/" + name + ".html")
            << "<!DOCTYPE html><html style=\"height: 100%\"><body style=\"margin: 0; "
               "background: url(image.png) rgb(0, 255, 0);"
            << cases[i].css << (cases[i].pixelated ? "; image-rendering: pixelated" : "")
            << "\"></body></html>\n";
        list << name << Ratios(cases[i]) << "\n";
    }
    return 0;
}

bool Compare(const std::string& path, const Case& c, double ratio) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    const std::string data = bytes.str();
    std::size_t at = 0;
    Shot shot;
    const auto read = [&](std::span<std::uint8_t> buffer) {
        const std::size_t n = std::min(buffer.size(), data.size() - at);
        std::copy_n(data.data() + at, n, buffer.data());
        at += n;
        return n;
    };
    if (image::ReadPngRows(read, shot) != image::PngRead::kDone ||
        shot.width != static_cast<std::uint32_t>(std::lround(kViewportWidth * ratio)) ||
        shot.height != static_cast<std::uint32_t>(std::lround(kViewportHeight * ratio))) {
        std::fprintf(stderr, "%s: not a %gx screenshot of the viewport\n", path.c_str(), ratio);
        return false;
    }
    const auto made = CanvasBackgroundMap::Make(
        c.background, {0, 0, kViewportWidth, kViewportHeight}, kImageWidth, kImageHeight);
    const CanvasBackgroundMap& map = std::get<CanvasBackgroundMap>(made);
    std::size_t wrong = 0;
    std::size_t image = 0;
    for (std::uint32_t y = 0; y < shot.height; ++y) {
        for (std::uint32_t x = 0; x < shot.width; ++x) {
            const std::uint8_t* p = &shot.bgra[(y * std::size_t{shot.width} + x) * 4];
            const auto pixel = map.AtDevicePixel(x, y, ratio);
            const std::array<std::uint8_t, 3> want =
                pixel ? ImageColour(static_cast<std::uint32_t>(pixel->x),
                                    static_cast<std::uint32_t>(pixel->y))
                      : kPage;
            image += pixel.has_value();
            if (p[2] != want[0] || p[1] != want[1] || p[0] != want[2]) {
                if (wrong++ < 3) {
                    std::fprintf(stderr, "%s (%s): (%u, %u) is %d,%d,%d, the map says %d,%d,%d\n",
                                 path.c_str(), c.css, x, y, p[2], p[1], p[0], want[0], want[1],
                                 want[2]);
                }
            }
        }
    }
    std::printf("%s at %gx (%s): %zu of %zu device pixels the image's, %zu differ\n", path.c_str(),
                ratio, c.css, image, std::size_t{shot.width} * shot.height, wrong);
    return wrong == 0 && image > 0;
}

}  // namespace
}  // namespace tintframe

int main(int argc, char** argv) {
    using namespace tintframe;
    if (argc != 3) return 2;
    const std::string command = argv[1];
    const std::string folder = argv[2];
    if (command == "write") return Write(folder);
    if (command != "compare") return 2;
    const std::vector<Case> cases = Cases();
    bool good = true;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        for (const std::string ratio : {"1", "2", "1.5"}) {
            if (Ratios(cases[i]).find(" " + ratio) == std::string::npos) continue;
            const std::string shot = folder + "/case-" + std::to_string(i) + "-" + ratio + ".png";
            good = Compare(shot, cases[i], std::stod(ratio)) && good;
        }
    }
    return good ? 0 : 1;
}
