#include "live/folder_path.h"

#include <array>
#include <cstdint>

#include "text/ascii.h"

namespace tintframe::live {
namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Well-formed UTF-8 (RFC 3629): no overlong forms, no surrogates, nothing
// past U+10FFFF.
bool IsUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 0;
        std::uint32_t code = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        }
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            code = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            code = lead & 0x0F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            code = lead & 0x07;
        } else {
            return false;
        }
        if (text.size() - i < length) return false;
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            code = (code << 6) | (next & 0x3F);
        }
        if ((length == 3 && code < 0x800) || (length == 4 && code < 0x10000) || code > 0x10FFFF ||
            (code >= 0xD800 && code <= 0xDFFF)) {
            return false;
        }
        i += length;
    }
    return true;
}

// Names Windows opens as devices in every folder, with or without an
// extension: "nul.txt" is NUL.
bool IsDeviceName(std::string_view part) {
    const std::size_t dot = part.find('.');
    std::string stem(part.substr(0, dot));
    while (!stem.empty() && stem.back() == ' ') stem.pop_back();
    for (char& c : stem) c = ascii::Lower(c);
    static constexpr std::array<std::string_view, 6> kPlain = {"con", "prn",    "aux",
                                                               "nul", "conin$", "conout$"};
    for (const std::string_view name : kPlain) {
        if (stem == name) return true;
    }
    // COM1-9 and LPT1-9, also with the superscript digits ¹²³ (UTF-8 C2 B9,
    // C2 B2, C2 B3), which Windows reads as the same devices.
    if (stem.size() >= 4 && (stem.starts_with("com") || stem.starts_with("lpt"))) {
        const std::string_view digit = std::string_view(stem).substr(3);
        if (digit.size() == 1 && digit[0] >= '0' && digit[0] <= '9') return true;
        if (digit == "\xC2\xB9" || digit == "\xC2\xB2" || digit == "\xC2\xB3") return true;
    }
    return false;
}

bool IsPlainPart(std::string_view part) {
    if (part.empty() || part == "." || part == "..") return false;
    // Windows drops trailing dots and spaces: "page.htm." would be "page.htm",
    // and "..." would be the folder itself.
    if (part.back() == '.' || part.back() == ' ') return false;
    for (std::size_t i = 0; i < part.size(); ++i) {
        const auto c = static_cast<unsigned char>(part[i]);
        if (c < 0x20 || c == 0x7F) return false;
        switch (c) {
            case '\\':
            case ':':
            case '*':
            case '?':
            case '"':
            case '<':
            case '>':
            case '|': return false;
            case '~':
                // An 8.3 short name ("PROGRA~1") reaches a file under a name
                // the page never wrote; no page needs one.
                if (i + 1 < part.size() && part[i + 1] >= '0' && part[i + 1] <= '9') return false;
                break;
            default: break;
        }
    }
    return !IsDeviceName(part);
}

}  // namespace

std::optional<std::string> PercentDecoded(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        if (i + 2 >= text.size()) return std::nullopt;
        const int high = HexDigit(text[i + 1]);
        const int low = HexDigit(text[i + 2]);
        if (high < 0 || low < 0) return std::nullopt;
        out += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return out;
}

std::optional<std::string> FolderPathOf(std::string_view target) {
    // The query is the page's own business; a fragment is never sent.
    target = target.substr(0, target.find_first_of("?#"));
    if (target.empty()) return std::nullopt;
    // Each part is decoded on its own, so an encoded "/" (%2F) cannot join
    // or split parts behind the checks' back.
    std::string path;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = target.find('/', start);
        const std::string_view raw = target.substr(
            start, end == std::string_view::npos ? std::string_view::npos : end - start);
        const std::optional<std::string> part = PercentDecoded(raw);
        if (!part || part->find('/') != std::string::npos || !IsUtf8(*part) ||
            !IsPlainPart(*part)) {
            return std::nullopt;
        }
        if (!path.empty()) path += '/';
        path += *part;
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return path;
}

}  // namespace tintframe::live
