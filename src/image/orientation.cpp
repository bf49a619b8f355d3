#include "image/orientation.h"

#include <algorithm>
#include <array>
#include <string>

namespace tintframe::image {
namespace {

// Segments past this are not looked in: an Exif segment comes first.
constexpr std::size_t kMostBytesBeforeTheScan = std::size_t{1} << 20;

// Reads exactly `out.size()` bytes, or says it could not.
bool ReadExactly(const ByteReader& read, std::span<std::uint8_t> out) {
    std::size_t have = 0;
    while (have < out.size()) {
        const std::size_t got = read(out.subspan(have));
        if (got == 0) return false;
        have += got;
    }
    return true;
}

std::uint32_t Number(const std::string& tiff, std::size_t at, std::size_t bytes, bool bigEndian) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < bytes; ++i) {
        const auto byte = static_cast<std::uint8_t>(tiff[at + (bigEndian ? i : bytes - 1 - i)]);
        value = value << 8 | byte;
    }
    return value;
}

// The orientation tag of the TIFF structure of an Exif segment's IFD0.
Orientation FromTiff(const std::string& tiff) {
    if (tiff.size() < 8) return Orientation::kAsStored;
    const bool bigEndian = tiff.compare(0, 4, "MM\0*", 4) == 0;
    if (!bigEndian && tiff.compare(0, 4, "II*\0", 4) != 0) return Orientation::kAsStored;
    const std::uint32_t ifd = Number(tiff, 4, 4, bigEndian);
    if (ifd > tiff.size() || tiff.size() - ifd < 2) return Orientation::kAsStored;
    const std::uint32_t entries = Number(tiff, ifd, 2, bigEndian);
    for (std::uint32_t i = 0; i < entries; ++i) {
        const std::size_t entry = ifd + 2 + std::size_t{i} * 12;
        if (entry + 12 > tiff.size()) break;
        if (Number(tiff, entry, 2, bigEndian) != 0x0112) continue;
        // A SHORT, its value in the entry's first two bytes.
        if (Number(tiff, entry + 2, 2, bigEndian) != 3) break;
        const std::uint32_t value = Number(tiff, entry + 8, 2, bigEndian);
        if (value >= 1 && value <= 8) return static_cast<Orientation>(value);
        break;
    }
    return Orientation::kAsStored;
}

}  // namespace

Orientation JpegOrientation(const ByteReader& read) {
    std::array<std::uint8_t, 2> soi{};
    if (!ReadExactly(read, soi) || soi[0] != 0xFF || soi[1] != 0xD8) return Orientation::kAsStored;
    std::size_t passed = 2;
    while (passed < kMostBytesBeforeTheScan) {
        std::array<std::uint8_t, 4> marker{};
        if (!ReadExactly(read, marker) || marker[0] != 0xFF) break;
        const std::uint8_t kind = marker[1];
        // The first scan, or the end: no Exif before it.
        if (kind == 0xDA || kind == 0xD9) break;
        const std::size_t length = std::size_t{marker[2]} << 8 | marker[3];
        if (length < 2) break;
        std::string segment(length - 2, '\0');
        if (!ReadExactly(
                read, std::span(reinterpret_cast<std::uint8_t*>(segment.data()), segment.size()))) {
            break;
        }
        passed += 2 + length;
        if (kind == 0xE1 && segment.compare(0, 6, "Exif\0\0", 6) == 0) {
            return FromTiff(segment.substr(6));
        }
    }
    return Orientation::kAsStored;
}

bool SwapsSides(Orientation orientation) {
    return orientation >= Orientation::kTransposed;
}

ShownPoint ShownAt(Orientation orientation, std::uint32_t width, std::uint32_t height,
                   std::uint32_t x, std::uint32_t y) {
    const std::uint32_t right = width - 1 - x;
    const std::uint32_t bottom = height - 1 - y;
    switch (orientation) {
        case Orientation::kAsStored: return {x, y};
        case Orientation::kMirrored: return {right, y};
        case Orientation::kHalfTurn: return {right, bottom};
        case Orientation::kFlipped: return {x, bottom};
        case Orientation::kTransposed: return {y, x};
        case Orientation::kQuarterClockwise: return {bottom, x};
        case Orientation::kTransverse: return {bottom, right};
        case Orientation::kQuarterAnticlockwise: return {y, right};
    }
    return {x, y};
}

ShownBlock ShowRows(Orientation orientation, std::uint32_t width, std::uint32_t height,
                    std::uint32_t y, std::size_t rows, std::span<const std::uint8_t> bgra,
                    std::size_t stride) {
    ShownBlock block;
    if (width == 0 || rows == 0) return block;
    const auto last = static_cast<std::uint32_t>(y + rows - 1);
    // Two opposite corners of the stored rows give the block's.
    const ShownPoint a = ShownAt(orientation, width, height, 0, y);
    const ShownPoint b = ShownAt(orientation, width, height, width - 1, last);
    block.x = std::min(a.x, b.x);
    block.y = std::min(a.y, b.y);
    block.width = std::size_t{std::max(a.x, b.x)} - block.x + 1;
    block.height = std::size_t{std::max(a.y, b.y)} - block.y + 1;
    block.pixels.resize(block.width * block.height * 4);
    for (std::size_t r = 0; r < rows; ++r) {
        const std::uint8_t* from = bgra.data() + r * stride;
        for (std::uint32_t x = 0; x < width; ++x, from += 4) {
            const ShownPoint to =
                ShownAt(orientation, width, height, x, static_cast<std::uint32_t>(y + r));
            std::copy_n(
                from, 4,
                block.pixels.data() + ((to.y - block.y) * block.width + (to.x - block.x)) * 4);
        }
    }
    return block;
}

}  // namespace tintframe::image
