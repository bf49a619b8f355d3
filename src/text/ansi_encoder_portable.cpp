#include "text/ansi_encoder.h"

namespace tintframe {
namespace {

// Elsewhere the "ANSI" code page is UTF-8, which holds every character.
class Utf8Encoder final : public AnsiEncoder {
public:
    bool TryEncode(WideStringView chars, std::string& out) const override {
        std::string bytes;
        for (std::size_t pos = 0; pos < chars.size(); ++pos) {
            char32_t c = chars[pos];
            if (c >= 0xD800 && c <= 0xDBFF && pos + 1 < chars.size() && chars[pos + 1] >= 0xDC00 &&
                chars[pos + 1] <= 0xDFFF) {
                c = 0x10000 + ((c - 0xD800) << 10) + (chars[++pos] - 0xDC00);
            } else if (c >= 0xD800 && c <= 0xDFFF) {
                return false;
            }
            if (c < 0x80) {
                bytes += static_cast<char>(c);
            } else if (c < 0x800) {
                bytes += static_cast<char>(0xC0 | (c >> 6));
                bytes += static_cast<char>(0x80 | (c & 0x3F));
            } else if (c < 0x10000) {
                bytes += static_cast<char>(0xE0 | (c >> 12));
                bytes += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
                bytes += static_cast<char>(0x80 | (c & 0x3F));
            } else {
                bytes += static_cast<char>(0xF0 | (c >> 18));
                bytes += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
                bytes += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
                bytes += static_cast<char>(0x80 | (c & 0x3F));
            }
        }
        out += bytes;
        return true;
    }
};

}  // namespace

const AnsiEncoder& SystemAnsiEncoder() {
    static const Utf8Encoder encoder;
    return encoder;
}

}  // namespace tintframe
