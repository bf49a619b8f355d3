#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tintframe::ui {

// Images wider or taller than this are scaled down before they are read out.
inline constexpr std::size_t kLargestImageSide = 4096;

// An image's pixels: 32 bits each, blue, green, red and straight alpha, rows
// from the top, `stride` bytes apart.
struct BgraImage {
    std::size_t width = 0;
    std::size_t height = 0;
    std::size_t stride = 0;
    std::vector<std::uint8_t> pixels;
    // The picture's own size, which is larger when it was scaled down.
    std::size_t fileWidth = 0;
    std::size_t fileHeight = 0;
};

// Why an image file gave no pixels.
enum class ImageFailure {
    kNone,
    kUnknownFormat,  // no decoder for it, or one that cannot give its pixels
    kDamaged,        // a known format, but its content does not decode
    kNotFound,       // no such file or folder
    kCannotOpen,     // there, but not to be opened (access denied, held by another program)
};

struct ImageFileRead {
    BgraImage image;
    ImageFailure failure = ImageFailure::kNone;
};

// Reads the first frame of the image file at `path` (any name, however long)
// with the Windows Imaging Component: BMP, PNG, JPEG, GIF, TIFF, ICO and
// whatever else the system decodes. A picture larger than kLargestImageSide
// on either side is scaled down to fit, keeping its proportions, by nearest
// neighbour, so the pixels are a uniform sample of the picture's own.
// Needs COM on the thread (the Application's apartment).
ImageFileRead ReadImageFile(const std::wstring& path);

}  // namespace tintframe::ui
