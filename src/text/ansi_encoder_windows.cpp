#include <windows.h>

#include <climits>

#include "text/ansi_encoder.h"

namespace tintframe {
namespace {

// The system's conversion to CP_ACP, trusted only where the bytes convert
// back to the very same characters: that rules out the best-fit mappings
// (é as e, ¥ as \) and the default character on every version of Windows.
class SystemEncoder final : public AnsiEncoder {
public:
    bool TryEncode(WideStringView chars, std::string& out) const override {
        if (chars.empty()) return true;
        if (chars.size() > INT_MAX / 4) return false;
        const int size = static_cast<int>(chars.size());
        // The flags and the default-character test are refused for UTF-8,
        // which holds every character anyway.
        const bool utf8 = GetACP() == CP_UTF8;
        const DWORD flags = utf8 ? 0 : WC_NO_BEST_FIT_CHARS;
        BOOL usedDefault = FALSE;
        BOOL* usedDefaultFlag = utf8 ? nullptr : &usedDefault;
        const int length = WideCharToMultiByte(CP_ACP, flags, chars.data(), size, nullptr, 0,
                                               nullptr, usedDefaultFlag);
        if (length <= 0 || usedDefault) return false;
        const std::size_t at = out.size();
        out.resize(at + static_cast<std::size_t>(length));
        WideCharToMultiByte(CP_ACP, flags, chars.data(), size, out.data() + at, length, nullptr,
                            usedDefaultFlag);
        if (!usedDefault && RoundTrips(chars, std::string_view(out).substr(at))) return true;
        out.resize(at);
        return false;
    }

private:
    static bool RoundTrips(WideStringView chars, std::string_view bytes) {
        const int size = static_cast<int>(bytes.size());
        const int length = MultiByteToWideChar(CP_ACP, 0, bytes.data(), size, nullptr, 0);
        if (length != static_cast<int>(chars.size())) return false;
        std::wstring back(static_cast<std::size_t>(length), L'\0');
        MultiByteToWideChar(CP_ACP, 0, bytes.data(), size, back.data(), length);
        return back == chars;
    }
};

}  // namespace

const AnsiEncoder& SystemAnsiEncoder() {
    static const SystemEncoder encoder;
    return encoder;
}

}  // namespace tintframe
