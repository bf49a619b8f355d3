#include "text/code_page.h"

namespace tintframe {
namespace {

constexpr unsigned char FoldAscii(unsigned char byte) {
    return byte >= 'A' && byte <= 'Z' ? static_cast<unsigned char>(byte + ('a' - 'A')) : byte;
}

// UTF-8: every byte of a multi-byte character is 0x80 or above, so none is
// ever taken for a separator and each byte can be walked on its own.
class Utf8 final : public CodePage {
public:
    bool IsLeadByte(unsigned char) const override { return false; }

    bool EqualIgnoreCase(std::string_view a, std::string_view b) const override {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i) {
            if (FoldAscii(static_cast<unsigned char>(a[i])) !=
                FoldAscii(static_cast<unsigned char>(b[i]))) {
                return false;
            }
        }
        return true;
    }
};

}  // namespace

const CodePage& SystemCodePage() {
    static const Utf8 codePage;
    return codePage;
}

}  // namespace tintframe
