#pragma once

#include <cstdint>
#include <string>

namespace tintframe {

// An opaque 8-bit sRGB colour, as a page asks for it and as an image's pixel
// shows it.
struct Rgb {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;

    friend bool operator==(const Rgb&, const Rgb&) = default;
};

// 0xRRGGBB, for tables keyed by colour and for ordering rows by colour.
constexpr std::uint32_t Packed(Rgb colour) {
    return static_cast<std::uint32_t>(colour.red) << 16 |
           static_cast<std::uint32_t>(colour.green) << 8 | colour.blue;
}

constexpr Rgb Unpacked(std::uint32_t rrggbb) {
    return {static_cast<std::uint8_t>(rrggbb >> 16), static_cast<std::uint8_t>(rrggbb >> 8),
            static_cast<std::uint8_t>(rrggbb)};
}

// "#RRGGBB", upper-case hexadecimal.
std::string HexText(Rgb colour);

}  // namespace tintframe
