#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "apng_maker.h"

namespace tintframe::testing {

// An animated PNG and each canvas Chromium shows of it, one after another,
// as 0xAARRGGBB (what WebCodecs' ImageDecoder gives for its frames, which
// tests/differential/chromium_apng_frames.mjs checks). Chromium keeps its
// frames premultiplied, so a translucent pixel it gives may be a step off
// the straight mean in any channel.
struct ApngCase {
    const char* name;
    Apng apng;
    std::vector<std::vector<std::uint32_t>> shown;
};

// Named in a test's output by its name.
inline void PrintTo(const ApngCase& c, std::ostream* out) {
    *out << c.name;
}

inline ApngFrame At(std::uint32_t x, std::uint32_t y, int dispose, int blend, PngPicture picture) {
    return {x, y, dispose, blend, std::move(picture)};
}

inline Apng Animation(std::uint32_t width, std::uint32_t height, std::vector<ApngFrame> frames) {
    Apng apng;
    apng.base.width = width;
    apng.base.height = height;
    apng.frames = std::move(frames);
    return apng;
}

inline std::vector<ApngCase> ApngCases() {
    constexpr std::uint32_t R = 0xFFFF0000, G = 0xFF00FF00, B = 0xFF0000FF, T = 0;
    const auto red = [] { return At(0, 0, 0, 0, RgbaPicture(2, 2, {R, R, R, R})); };
    // Red, then green at the top left, then blue at the bottom right.
    const auto three = [&] {
        return Animation(2, 2,
                         {red(), At(0, 0, 0, 1, RgbaPicture(1, 1, {G})),
                          At(1, 1, 0, 1, RgbaPicture(1, 1, {B}))});
    };
    const std::vector<std::vector<std::uint32_t>> firstTwo = {{R, R, R, R}, {G, R, R, R}};
    std::vector<ApngCase> cases;
    cases.push_back({"three frames kept, each over the last",
                     three(),
                     {{R, R, R, R}, {G, R, R, R}, {G, R, R, B}}});
    cases.push_back({"translucent frames over an opaque one",
                     Animation(2, 2,
                               {red(), At(1, 1, 0, 1, RgbaPicture(1, 1, {0x800000FF})),
                                At(0, 0, 0, 1, RgbaPicture(1, 1, {0x4D00FF00}))}),
                     {{R, R, R, R}, {R, R, R, 0xFF7F0080}, {0xFFB24D00, R, R, 0xFF7F0080}}});
    cases.push_back(
        {"translucent over translucent",
         Animation(3, 1,
                   {At(0, 0, 0, 0, RgbaPicture(3, 1, {0x80FF0000, 0x33C86432, 0xC80A141E})),
                    At(0, 0, 0, 1, RgbaPicture(3, 1, {0x800000FF, 0x663296FA, 0x0AFAFA00}))}),
         {{0x80FF0000, 0x33C86432, 0xC80A141F}, {0xC05500AA, 0x85548ACB, 0xCA15201D}}});
    cases.push_back({"a source frame replaces its area, alpha and all",
                     Animation(2, 2, {red(), At(1, 1, 0, 0, RgbaPicture(1, 1, {0x800000FF}))}),
                     {{R, R, R, R}, {R, R, R, 0x800000FF}}});
    cases.push_back({"disposed to the background",
                     Animation(2, 2,
                               {At(0, 0, 1, 0, RgbaPicture(2, 2, {R, R, R, R})),
                                At(1, 0, 0, 1, RgbaPicture(1, 1, {G})),
                                At(0, 1, 0, 1, RgbaPicture(1, 1, {B}))}),
                     {{R, R, R, R}, {T, G, T, T}, {T, G, B, T}}});
    cases.push_back({"disposed to the previous canvas",
                     Animation(2, 2,
                               {red(), At(1, 0, 2, 1, RgbaPicture(1, 1, {G})),
                                At(0, 1, 0, 1, RgbaPicture(1, 1, {B}))}),
                     {{R, R, R, R}, {R, G, R, R}, {R, R, B, R}}});
    cases.push_back({"a first frame disposed to the previous is cleared",
                     Animation(2, 2,
                               {At(0, 0, 2, 0, RgbaPicture(2, 2, {R, R, R, R})),
                                At(1, 0, 0, 1, RgbaPicture(1, 1, {G}))}),
                     {{R, R, R, R}, {T, G, T, T}}});
    {
        Apng outside = Animation(2, 2,
                                 {At(0, 0, 0, 0, RgbaPicture(2, 2, {G, G, G, G})),
                                  At(0, 0, 0, 1, RgbaPicture(1, 1, {B}))});
        outside.defaultInAnimation = false;
        outside.base.samples = RgbaPicture(2, 2, {R, R, R, R}).samples;
        cases.push_back({"a default image outside the animation is not shown",
                         outside,
                         {{G, G, G, G}, {B, G, G, G}}});
        Apng offset = Animation(
            2, 2, {At(1, 1, 0, 0, RgbaPicture(1, 1, {G})), At(0, 0, 0, 1, RgbaPicture(1, 1, {B}))});
        offset.defaultInAnimation = false;
        offset.base.samples = RgbaPicture(2, 2, {R, R, R, R}).samples;
        cases.push_back(
            {"a first frame smaller than the canvas", offset, {{T, T, T, G}, {B, T, T, G}}});
    }
    {
        // Two bits an index; entry 1 half transparent, entry 3 clear.
        Apng palette = Animation(3, 3, {});
        palette.base.colourType = 3;
        palette.base.depth = 2;
        palette.base.interlaced = true;
        palette.base.palette = {{255, 0, 0}, {0, 0, 255}, {0, 255, 0}, {9, 9, 9}};
        palette.base.transparency = std::string("\xFF\x80\xFF\x00", 4);
        const auto indices = [](std::uint32_t width, std::uint32_t height,
                                std::vector<std::uint32_t> values) {
            PngPicture picture;
            picture.width = width;
            picture.height = height;
            for (const std::uint32_t v : values) picture.samples.push_back({v});
            picture.filter = 5;
            return picture;
        };
        palette.frames = {At(0, 0, 0, 0, indices(3, 3, {0, 0, 0, 0, 2, 0, 0, 0, 0})),
                          At(1, 1, 1, 1, indices(2, 2, {1, 3, 2, 1})),
                          At(0, 0, 0, 0, indices(1, 2, {3, 1}))};
        cases.push_back({"palette, interlaced, transparent entries",
                         palette,
                         {{R, R, R, R, G, R, R, R, R},
                          {R, R, R, R, 0xFF007F80, R, R, G, 0xFF7F0080},
                          {T, R, R, 0x800000FF, T, T, R, T, T}}});
    }
    // Damaged: Chromium plays the frames before the first it cannot draw.
    Apng outOfTurn = three();
    outOfTurn.sequenceOutOfTurn = 3;  // the third frame's fcTL
    cases.push_back({"a sequence number out of turn", outOfTurn, firstTwo});
    Apng outOfTurnData = three();
    outOfTurnData.sequenceOutOfTurn = 2;  // the second frame's fdAT
    cases.push_back({"frame data out of turn", outOfTurnData, {{R, R, R, R}}});
    Apng beyond = three();
    beyond.frames[2].picture = RgbaPicture(2, 1, {B, B});
    cases.push_back({"a frame beyond the canvas", beyond, firstTwo});
    Apng missing = three();
    missing.lastDataMissing = true;
    cases.push_back({"a frame without data", missing, firstTwo});
    Apng spoilt = three();
    spoilt.lastDataSpoilt = true;
    cases.push_back({"a frame whose data does not inflate", spoilt, firstTwo});
    Apng fewer = three();
    fewer.declaredFrames = 4;
    cases.push_back(
        {"fewer frames than the count", fewer, {{R, R, R, R}, {G, R, R, R}, {G, R, R, B}}});
    Apng more = three();
    more.declaredFrames = 2;
    cases.push_back({"more frames than the count", more, firstTwo});
    return cases;
}

}  // namespace tintframe::testing
