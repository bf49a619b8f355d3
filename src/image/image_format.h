#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace tintframe::image {

// What a file holds, told from its first bytes as the browser tells it; SVG
// alone goes by its name's extension, as a browser knows it by its type.
enum class ImageFormat {
    kUnknown,
    // Shown as a page background by current browsers.
    kPng,
    kJpeg,
    kGif,
    kBmp,
    kIcon,  // ICO and CUR
    kWebP,
    kAvif,
    kSvg,
    // Decoded by some systems, never shown by a browser.
    kTiff,
    kJpegXr,
    kDds,
    kHeif,
};

// The first bytes of the file (16 are enough) and its extension in lower
// case ASCII with its dot (".svg"; empty for none).
ImageFormat SniffImageFormat(std::span<const std::uint8_t> head, std::string_view extension);

// Whether current browsers (Chromium) draw the format as a page background.
bool BrowsersShow(ImageFormat format);

// A file name's extension, with its dot, and the format such files hold.
struct ImageExtension {
    std::string_view extension;
    ImageFormat format;
};

// Every extension under which browsers and Windows keep a format that
// browsers show, for the open dialog to offer.
std::span<const ImageExtension> ShownImageExtensions();

// The open dialog's pattern of them: "*.apng;*.avif;...".
std::string ShownImagePattern();

}  // namespace tintframe::image
