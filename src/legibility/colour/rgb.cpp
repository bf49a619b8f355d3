#include "legibility/colour/rgb.h"

#include <string_view>

namespace tintframe {

std::string HexText(Rgb colour) {
    constexpr std::string_view kDigits = "0123456789ABCDEF";
    std::string text = "#";
    for (const std::uint8_t channel : {colour.red, colour.green, colour.blue}) {
        text += kDigits[channel >> 4];
        text += kDigits[channel & 0x0F];
    }
    return text;
}

}  // namespace tintframe
