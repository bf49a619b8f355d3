#include "test_page/default_body.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace tintframe {
namespace {

constexpr std::size_t kCells = 21;
using Ramp = std::array<std::uint8_t, kCells>;

// The ramps are fixed values, not a formula: A is one below an even fade at
// cells 4, 8 and 16, and the page has always shown exactly these colours.
constexpr Ramp kRampA = {0xFF, 0xF2, 0xE5, 0xD8, 0xCB, 0xBF, 0xB2, 0xA5, 0x98, 0x8C, 0x7F,
                         0x72, 0x66, 0x59, 0x4C, 0x3F, 0x32, 0x26, 0x19, 0x0C, 0x00};
constexpr Ramp kRampB = {0xFF, 0xF8, 0xF2, 0xEB, 0xE5, 0xDF, 0xD8, 0xD2, 0xCC, 0xC5, 0xBF,
                         0xB9, 0xB2, 0xAC, 0xA6, 0x9F, 0x99, 0x93, 0x8C, 0x86, 0x80};
constexpr Ramp kRampC = {0x80, 0x79, 0x73, 0x6C, 0x66, 0x60, 0x59, 0x53, 0x4C, 0x46, 0x40,
                         0x39, 0x33, 0x2C, 0x26, 0x20, 0x19, 0x13, 0x0C, 0x06, 0x00};
constexpr Ramp kRampD = {0x40, 0x3C, 0x39, 0x36, 0x33, 0x30, 0x2C, 0x29, 0x26, 0x23, 0x20,
                         0x1C, 0x19, 0x16, 0x13, 0x10, 0x0C, 0x09, 0x06, 0x03, 0x00};
constexpr Ramp kRampFF = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                          0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
constexpr Ramp kRamp00 = {};

// The ramp a channel follows from white to `target`.
const Ramp& FadeInRamp(std::uint8_t target) {
    switch (target) {
        case 0xFF: return kRampFF;
        case 0x80: return kRampB;
        default: return kRampA;  // 0x00
    }
}

// The ramp a channel follows from `start` to black.
const Ramp& FadeOutRamp(std::uint8_t start) {
    switch (start) {
        case 0xFF: return kRampA;
        case 0x80: return kRampC;
        case 0x40: return kRampD;
        default: return kRamp00;  // 0x00
    }
}

struct Channels {
    const Ramp& red;
    const Ramp& green;
    const Ramp& blue;
};

constexpr std::uint8_t Red(std::uint32_t rgb) {
    return static_cast<std::uint8_t>(rgb >> 16);
}
constexpr std::uint8_t Green(std::uint32_t rgb) {
    return static_cast<std::uint8_t>(rgb >> 8);
}
constexpr std::uint8_t Blue(std::uint32_t rgb) {
    return static_cast<std::uint8_t>(rgb);
}

void AppendHexByte(std::string& out, std::uint8_t value) {
    constexpr std::string_view kDigits = "0123456789ABCDEF";
    out += kDigits[value >> 4];
    out += kDigits[value & 0x0F];
}

std::string ColourRow(const Channels& ramps, std::string_view text) {
    std::string row = "<FONT SIZE=3>";
    for (std::size_t k = 0; k < kCells; ++k) {
        row += "<FONT COLOR=\"#";
        AppendHexByte(row, ramps.red[k]);
        AppendHexByte(row, ramps.green[k]);
        AppendHexByte(row, ramps.blue[k]);
        row += "\">";
        row += text[k];
        row += "</FONT>";
    }
    row += "</FONT><BR>";
    return row;
}

constexpr std::uint32_t kGrey = 0x808080;

// The grey rows have always read "BACKGRAUND"; the page keeps that look.
std::string_view RowText(std::uint32_t colour) {
    return colour == kGrey ? "BACKGRAUND IMAGE TEST" : "BACKGROUND IMAGE TEST";
}

}  // namespace

std::vector<std::string> DefaultPageBody() {
    constexpr std::array<std::uint32_t, 8> kFadeInTargets = {0xFF0000, 0x0000FF, 0x00FF00, 0xFFFF00,
                                                             0x00FFFF, 0xFF00FF, 0xFF8000, kGrey};
    constexpr std::array<std::uint32_t, 8> kFadeOutStarts = {0xFF0000, 0x0000FF, 0x00FF00, 0xFFFF00,
                                                             0x00FFFF, 0xFF00FF, 0xFF8040, kGrey};

    std::vector<std::string> lines = {"<H1>BACKGROUND IMAGE TEST</H1>", "<BR>", "<BR>", "<B>"};
    for (const std::uint32_t target : kFadeInTargets) {
        const Channels ramps{FadeInRamp(Red(target)), FadeInRamp(Green(target)),
                             FadeInRamp(Blue(target))};
        lines.push_back(ColourRow(ramps, RowText(target)));
    }
    lines.emplace_back("<BR>");
    for (const std::uint32_t start : kFadeOutStarts) {
        const Channels ramps{FadeOutRamp(Red(start)), FadeOutRamp(Green(start)),
                             FadeOutRamp(Blue(start))};
        lines.push_back(ColourRow(ramps, RowText(start)));
    }
    for (const char* line : {"</B>", "<BR>", "<BR>", "By Orvenna Tintframe<BR>", "<BR>"}) {
        lines.emplace_back(line);
    }
    return lines;
}

std::string DefaultEditorText() {
    std::string text;
    for (const std::string& line : DefaultPageBody()) text.append(line).append("\r\n");
    return text;
}

}  // namespace tintframe
