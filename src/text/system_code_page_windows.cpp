#include <windows.h>

#include <climits>

#include "text/code_page.h"

namespace tintframe {
namespace {

// The ANSI code page and user locale of the running system, as Windows
// itself applies them to file names.
class WindowsAnsi final : public CodePage {
public:
    bool IsLeadByte(unsigned char byte) const override {
        return IsDBCSLeadByteEx(CP_ACP, byte) != FALSE;
    }

    bool EqualIgnoreCase(std::string_view a, std::string_view b) const override {
        // CompareStringA takes no empty buffer, and lengths as int.
        if (a.empty() || b.empty()) return a.empty() && b.empty();
        if (a.size() > INT_MAX || b.size() > INT_MAX) return a == b;
        return CompareStringA(LOCALE_USER_DEFAULT, NORM_IGNORECASE, a.data(),
                              static_cast<int>(a.size()), b.data(),
                              static_cast<int>(b.size())) == CSTR_EQUAL;
    }
};

}  // namespace

const CodePage& SystemCodePage() {
    static const WindowsAnsi codePage;
    return codePage;
}

}  // namespace tintframe
