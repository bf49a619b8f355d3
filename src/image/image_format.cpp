#include "image/image_format.h"

#include <algorithm>

namespace tintframe::image {
namespace {

bool StartsWith(std::span<const std::uint8_t> head, std::string_view bytes, std::size_t at = 0) {
    return head.size() >= at + bytes.size() &&
           std::equal(bytes.begin(), bytes.end(), head.begin() + static_cast<std::ptrdiff_t>(at),
                      [](char a, std::uint8_t b) { return static_cast<std::uint8_t>(a) == b; });
}

}  // namespace

ImageFormat SniffImageFormat(std::span<const std::uint8_t> head, std::string_view extension) {
    using namespace std::string_view_literals;
    // A file named .svg is an SVG document to the browser, whatever it holds;
    // one that is not named so is never read as SVG.
    if (extension == ".svg" || extension == ".svgz") return ImageFormat::kSvg;
    if (StartsWith(head, "\x89PNG\r\n\x1A\n"sv)) return ImageFormat::kPng;
    if (StartsWith(head, "\xFF\xD8\xFF"sv)) return ImageFormat::kJpeg;
    if (StartsWith(head, "GIF87a"sv) || StartsWith(head, "GIF89a"sv)) return ImageFormat::kGif;
    if (StartsWith(head, "BM"sv)) return ImageFormat::kBmp;
    if (StartsWith(head, "\0\0\1\0"sv) || StartsWith(head, "\0\0\2\0"sv)) return ImageFormat::kIcon;
    if (StartsWith(head, "RIFF"sv) && StartsWith(head, "WEBPVP"sv, 8)) return ImageFormat::kWebP;
    if (StartsWith(head, "ftyp"sv, 4)) {
        if (StartsWith(head, "avif"sv, 8) || StartsWith(head, "avis"sv, 8))
            return ImageFormat::kAvif;
        return ImageFormat::kHeif;
    }
    if (StartsWith(head, "II*\0"sv) || StartsWith(head, "MM\0*"sv)) return ImageFormat::kTiff;
    if (StartsWith(head, "II\xBC"sv)) return ImageFormat::kJpegXr;
    if (StartsWith(head, "DDS "sv)) return ImageFormat::kDds;
    return ImageFormat::kUnknown;
}

bool BrowsersShow(ImageFormat format) {
    switch (format) {
        case ImageFormat::kPng:
        case ImageFormat::kJpeg:
        case ImageFormat::kGif:
        case ImageFormat::kBmp:
        case ImageFormat::kIcon:
        case ImageFormat::kWebP:
        case ImageFormat::kAvif:
        case ImageFormat::kSvg: return true;
        case ImageFormat::kUnknown:
        case ImageFormat::kTiff:
        case ImageFormat::kJpegXr:
        case ImageFormat::kDds:
        case ImageFormat::kHeif: return false;
    }
    return false;
}

std::span<const ImageExtension> ShownImageExtensions() {
    // Windows' own names for JPEG (.jfif, .jpe) and BMP (.dib) among them,
    // and .apng, .cur, .svgz, which the dialog would otherwise hide.
    static constexpr ImageExtension kExtensions[] = {
        {".apng", ImageFormat::kPng},   {".avif", ImageFormat::kAvif}, {".bmp", ImageFormat::kBmp},
        {".cur", ImageFormat::kIcon},   {".dib", ImageFormat::kBmp},   {".gif", ImageFormat::kGif},
        {".ico", ImageFormat::kIcon},   {".jfif", ImageFormat::kJpeg}, {".jpe", ImageFormat::kJpeg},
        {".jpeg", ImageFormat::kJpeg},  {".jpg", ImageFormat::kJpeg},  {".pjp", ImageFormat::kJpeg},
        {".pjpeg", ImageFormat::kJpeg}, {".png", ImageFormat::kPng},   {".svg", ImageFormat::kSvg},
        {".svgz", ImageFormat::kSvg},   {".webp", ImageFormat::kWebP},
    };
    return kExtensions;
}

std::string ShownImagePattern() {
    std::string pattern;
    for (const ImageExtension& shown : ShownImageExtensions()) {
        if (!pattern.empty()) pattern += ';';
        pattern += '*';
        pattern += shown.extension;
    }
    return pattern;
}

}  // namespace tintframe::image
