#include <climits>
#include <string>

#include "text/windows_code_page.h"

namespace tintframe {
namespace {

std::wstring WidenAnsi(std::string_view bytes) {
    const int size = static_cast<int>(bytes.size());
    const int length = MultiByteToWideChar(CP_ACP, 0, bytes.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_ACP, 0, bytes.data(), size, wide.data(), length);
    return wide;
}

}  // namespace

bool WindowsAnsiCodePage::IsLeadByte(unsigned char byte) const {
    return IsDBCSLeadByteEx(CP_ACP, byte) != FALSE;
}

bool WindowsAnsiCodePage::EqualIgnoreCase(std::string_view a, std::string_view b) const {
    // CompareString takes no empty buffer, and lengths as int.
    if (a.empty() || b.empty()) return a.empty() && b.empty();
    if (a.size() > INT_MAX || b.size() > INT_MAX) return a == b;
    // Widened here with CP_ACP: CompareStringA would read the bytes in the
    // locale's own code page, and under English regional settings ア (83 41)
    // and ツ (83 61) would then compare equal.
    const std::wstring wideA = WidenAnsi(a);
    const std::wstring wideB = WidenAnsi(b);
    return CompareStringW(locale_, NORM_IGNORECASE, wideA.data(), static_cast<int>(wideA.size()),
                          wideB.data(), static_cast<int>(wideB.size())) == CSTR_EQUAL;
}

const CodePage& SystemCodePage() {
    static const WindowsAnsiCodePage codePage;
    return codePage;
}

}  // namespace tintframe
