#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "png_maker.h"

namespace tintframe::testing {

// A frame of an animated PNG: its picture (the file's colour type, depth and
// interlacing), its place and its ops as fcTL writes them.
struct ApngFrame {
    std::uint32_t x = 0;
    std::uint32_t y = 0;
    int dispose = 0;  // 0 none, 1 background, 2 previous
    int blend = 0;    // 0 source, 1 over
    PngPicture picture;
};

// An animated PNG: `base` gives the header, palette and transparency, and,
// when the animation leaves the default image out, that image's samples.
struct Apng {
    PngPicture base;
    bool defaultInAnimation = true;
    std::vector<ApngFrame> frames;
    std::uint32_t declaredFrames = 0;  // acTL's count; 0 for the frames given
    // A damaged file: the sequence number written out of turn (-1 none),
    // the last frame's data left out or with its deflate stream spoilt.
    int sequenceOutOfTurn = -1;
    bool lastDataMissing = false;
    bool lastDataSpoilt = false;
};

// Eight-bit RGBA pixels given as 0xAARRGGBB, rows from the top.
inline PngPicture RgbaPicture(std::uint32_t width, std::uint32_t height,
                              const std::vector<std::uint32_t>& argb) {
    PngPicture picture;
    picture.width = width;
    picture.height = height;
    for (const std::uint32_t c : argb) {
        picture.samples.push_back({c >> 16 & 0xFF, c >> 8 & 0xFF, c & 0xFF, c >> 24});
    }
    return picture;
}

inline std::string ApngFile(const Apng& apng) {
    using namespace png;
    PngPicture base = apng.base;
    std::string actl;
    Add32(actl, apng.declaredFrames > 0 ? apng.declaredFrames
                                        : static_cast<std::uint32_t>(apng.frames.size()));
    Add32(actl, 0);  // plays for ever
    base.extraChunks.insert(base.extraChunks.begin(), Chunk("acTL", actl));
    std::string file = PngPrelude(base);
    std::uint32_t sequence = 0;
    const auto next = [&] {
        const std::uint32_t number =
            static_cast<int>(sequence) == apng.sequenceOutOfTurn ? 99 : sequence;
        ++sequence;
        return number;
    };
    if (!apng.defaultInAnimation) file += Chunk("IDAT", ImageData(base));
    for (std::size_t i = 0; i < apng.frames.size(); ++i) {
        const ApngFrame& frame = apng.frames[i];
        PngPicture picture = frame.picture;
        picture.depth = base.depth;
        picture.colourType = base.colourType;
        picture.interlaced = base.interlaced;
        std::string fctl;
        Add32(fctl, next());
        Add32(fctl, picture.width);
        Add32(fctl, picture.height);
        Add32(fctl, frame.x);
        Add32(fctl, frame.y);
        fctl += std::string("\0\1\0\x64", 4);  // 1/100 s
        fctl += static_cast<char>(frame.dispose);
        fctl += static_cast<char>(frame.blend);
        file += Chunk("fcTL", fctl);
        const bool last = i + 1 == apng.frames.size();
        std::string data = ImageData(picture);
        if (last && apng.lastDataSpoilt) data[0] = 0;  // no such compression method
        if (last && apng.lastDataMissing) continue;
        if (i == 0 && apng.defaultInAnimation) {
            file += Chunk("IDAT", data);
        } else {
            std::string fdat;
            Add32(fdat, next());
            file += Chunk("fdAT", fdat + data);
        }
    }
    file += Chunk("IEND", "");
    return file;
}

}  // namespace tintframe::testing
