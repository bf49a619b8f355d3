#include "legibility/measure/map_picture.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <utility>

#include "legibility/colour/blend.h"
#include "legibility/colour/contrast.h"

namespace tintframe {
namespace {

// The index of the picture pixel that image pixel `index` falls in, when
// `image` pixels are shared out among `shown` (never more than `image`).
std::size_t ShownIndex(std::size_t index, std::size_t image, std::size_t shown) {
    return index * shown / image;
}

// The source pixels [first, last) that pixel `index` of `shown` stands for;
// at least one.
std::pair<std::size_t, std::size_t> Source(std::size_t index, std::size_t shown,
                                           std::size_t source) {
    const std::size_t first = index * source / shown;
    return {first, std::max(first + 1, (index + 1) * source / shown)};
}

}  // namespace

MapPictureBuilder::MapPictureBuilder(std::size_t width, std::size_t height, std::size_t longestSide,
                                     Rgb background)
    : width_(width), height_(height), background_(background) {
    if (width == 0 || height == 0 || longestSide == 0) {
        throw std::invalid_argument("picture without pixels");
    }
    const std::size_t longest = std::max(width, height);
    const std::size_t side = std::min(longest, longestSide);
    picture_.width = std::max<std::size_t>(1, width * side / longest);
    picture_.height = std::max<std::size_t>(1, height * side / longest);
    sums_.assign(picture_.width * picture_.height * 4, 0);
    shownColumn_.resize(width);
    for (std::size_t x = 0; x < width; ++x) {
        shownColumn_[x] = static_cast<std::uint32_t>(ShownIndex(x, width, picture_.width));
    }
}

void MapPictureBuilder::AddBgraRows(std::size_t y, std::size_t x0, std::size_t step,
                                    std::size_t count, std::size_t rows,
                                    std::span<const std::uint8_t> bgra, std::size_t stride) {
    if (count == 0 || rows == 0) return;
    if (step == 0 || y + rows > height_ || x0 + (count - 1) * step >= width_) {
        throw std::invalid_argument("pixels outside the picture");
    }
    if (stride / 4 < count || bgra.size() < count * 4 ||
        (bgra.size() - count * 4) / stride < rows - 1) {
        throw std::invalid_argument("fewer bytes than the rows need");
    }
    for (std::size_t r = 0; r < rows; ++r) {
        std::uint32_t* line =
            sums_.data() + ShownIndex(y + r, height_, picture_.height) * picture_.width * 4;
        const std::uint8_t* pixel = bgra.data() + r * stride;
        for (std::size_t i = 0; i < count; ++i, pixel += 4) {
            const Rgba straight{pixel[2], pixel[1], pixel[0], pixel[3]};
            const Rgb shown = straight.Opaque() ? straight.Channels() : Over(straight, background_);
            std::uint32_t* sum = line + std::size_t{shownColumn_[x0 + i * step]} * 4;
            sum[0] += shown.blue;
            sum[1] += shown.green;
            sum[2] += shown.red;
            sum[3] += 1;
        }
    }
}

MapPicture MapPictureBuilder::Finish() {
    picture_.bgra.assign(picture_.width * picture_.height * 4, 0);
    for (std::size_t i = 0; i < picture_.width * picture_.height; ++i) {
        const std::uint32_t* sum = sums_.data() + i * 4;
        const auto mean = [&](int channel) {
            return static_cast<std::uint8_t>((sum[channel] + sum[3] / 2) / sum[3]);
        };
        PutMapPixel(picture_.bgra.data() + i * 4,
                    sum[3] == 0 ? background_ : Rgb{mean(2), mean(1), mean(0)});
    }
    std::vector<std::uint32_t>().swap(sums_);
    return std::exchange(picture_, MapPicture{});
}

PictureSize FitInside(std::size_t width, std::size_t height, std::size_t paneWidth,
                      std::size_t paneHeight) {
    if (width == 0 || height == 0) return {};
    // As wide as the pane, unless that makes it too tall.
    if (paneWidth * height <= paneHeight * width) {
        return {std::max<std::size_t>(1, paneWidth),
                std::max<std::size_t>(1, height * paneWidth / width)};
    }
    return {std::max<std::size_t>(1, width * paneHeight / height),
            std::max<std::size_t>(1, paneHeight)};
}

MapPicture Resampled(const MapPicture& picture, PictureSize size) {
    MapPicture shown{size.width, size.height,
                     std::vector<std::uint8_t>(size.width * size.height * 4)};
    if (picture.width == 0 || picture.height == 0) return shown;
    std::vector<std::pair<std::size_t, std::size_t>> columns(size.width);
    for (std::size_t x = 0; x < size.width; ++x) columns[x] = Source(x, size.width, picture.width);
    for (std::size_t y = 0; y < size.height; ++y) {
        const auto [top, bottom] = Source(y, size.height, picture.height);
        for (std::size_t x = 0; x < size.width; ++x) {
            const auto [left, right] = columns[x];
            std::array<std::uint32_t, 3> sum{};
            for (std::size_t sy = top; sy < bottom; ++sy) {
                const std::uint8_t* pixel = picture.bgra.data() + (sy * picture.width + left) * 4;
                for (std::size_t sx = left; sx < right; ++sx, pixel += 4) {
                    for (int c = 0; c < 3; ++c) sum[c] += pixel[c];
                }
            }
            const std::uint32_t count = static_cast<std::uint32_t>((bottom - top) * (right - left));
            std::uint8_t* out = shown.bgra.data() + (y * size.width + x) * 4;
            for (int c = 0; c < 3; ++c)
                out[c] = static_cast<std::uint8_t>((sum[c] + count / 2) / count);
            out[3] = 255;
        }
    }
    return shown;
}

void LayOver(MapPicture& picture, Rgba backing) {
    if (backing.alpha == 0) return;
    for (std::size_t i = 0; i + 3 < picture.bgra.size(); i += 4) {
        PutMapPixel(picture.bgra.data() + i, Over(backing, MapPixel(picture.bgra.data() + i)));
    }
}

HatchPart HatchAt(PixelReading reading, std::size_t x, std::size_t y) {
    const auto part = [](std::size_t position) {
        return position < 2    ? HatchPart::kLine
               : position == 2 ? HatchPart::kEdge
                               : HatchPart::kImage;
    };
    switch (reading) {
        case PixelReading::kReads: return HatchPart::kImage;
        case PixelReading::kUnder45: return part((x + y) % 8);
        case PixelReading::kUnder3: {
            // Both diagonals; a line wins over the other's edge.
            const HatchPart rising = part((x + y) % 8);
            const HatchPart falling = part((x + 8 - y % 8) % 8);
            if (rising == HatchPart::kLine || falling == HatchPart::kLine) return HatchPart::kLine;
            if (rising == HatchPart::kEdge || falling == HatchPart::kEdge) return HatchPart::kEdge;
            return HatchPart::kImage;
        }
    }
    return HatchPart::kImage;
}

void MarkFailures(MapPicture& picture, std::span<const PixelReading> map, Rgb hatch) {
    if (map.size() != picture.width * picture.height) {
        throw std::invalid_argument("map and picture of different sizes");
    }
    const Rgb edge = HatchEdge(hatch);
    const std::size_t width = picture.width;
    const auto reads = [&](std::size_t i) { return map[i] == PixelReading::kReads; };
    for (std::size_t y = 0; y < picture.height; ++y) {
        for (std::size_t x = 0; x < width; ++x) {
            const std::size_t i = y * width + x;
            if (reads(i)) continue;
            // A failing part is outlined whole, so one of a pixel or two,
            // which the hatch could miss, still shows.
            const bool outline = (x > 0 && reads(i - 1)) || (x + 1 < width && reads(i + 1)) ||
                                 (y > 0 && reads(i - width)) ||
                                 (y + 1 < picture.height && reads(i + width));
            const HatchPart part = outline ? HatchPart::kLine : HatchAt(map[i], x, y);
            if (part != HatchPart::kImage) {
                PutMapPixel(picture.bgra.data() + i * 4, part == HatchPart::kLine ? hatch : edge);
            }
        }
    }
}

Rgb HatchEdge(Rgb hatch) {
    constexpr Rgb kBlack{0, 0, 0};
    constexpr Rgb kWhite{255, 255, 255};
    return ContrastRatio(hatch, kBlack) >= ContrastRatio(hatch, kWhite) ? kBlack : kWhite;
}

Rgb HatchColourFor(const LuminanceHistogram& image) {
    // Magenta first: hardly any photograph is full of it.
    constexpr std::array<Rgb, 6> kCandidates{{
        {255, 0, 255},
        {0, 255, 255},
        {255, 255, 0},
        {0, 255, 0},
        {255, 0, 0},
        {0, 0, 255},
    }};
    // Nearer than this, by distance in 8-bit levels, the hatch blends in.
    constexpr int kNear = 96;
    std::array<std::uint64_t, kCandidates.size()> near{};
    image.ForEachColour([&](Rgb colour, std::uint32_t pixels) {
        for (std::size_t c = 0; c < kCandidates.size(); ++c) {
            const int red = colour.red - kCandidates[c].red;
            const int green = colour.green - kCandidates[c].green;
            const int blue = colour.blue - kCandidates[c].blue;
            if (red * red + green * green + blue * blue < kNear * kNear) near[c] += pixels;
        }
    });
    return kCandidates[static_cast<std::size_t>(std::min_element(near.begin(), near.end()) -
                                                near.begin())];
}

}  // namespace tintframe
