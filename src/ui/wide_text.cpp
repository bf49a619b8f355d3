#include "ui/wide_text.h"

#include <windows.h>

namespace tintframe::ui {

namespace {

std::wstring Widen(std::string_view text, UINT codePage) {
    if (text.empty()) return {};
    const int size = static_cast<int>(text.size());
    const int length = MultiByteToWideChar(codePage, 0, text.data(), size, nullptr, 0);
    std::wstring result(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(codePage, 0, text.data(), size, result.data(), length);
    return result;
}

void AppendConverted(std::string& out, std::wstring_view text, UINT codePage = CP_ACP) {
    if (text.empty()) return;
    const int size = static_cast<int>(text.size());
    const int length =
        WideCharToMultiByte(codePage, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
    const std::size_t at = out.size();
    out.resize(at + static_cast<std::size_t>(length));
    WideCharToMultiByte(codePage, 0, text.data(), size, out.data() + at, length, nullptr, nullptr);
}

}  // namespace

std::wstring FromUtf8(std::string_view utf8) {
    return Widen(utf8, CP_UTF8);
}

std::wstring FromAnsi(std::string_view ansi) {
    return Widen(ansi, CP_ACP);
}

std::string ToAnsi(std::wstring_view text) {
    std::string result;
    AppendConverted(result, text);
    return result;
}

std::string ToUtf8(std::wstring_view text) {
    std::string result;
    AppendConverted(result, text, CP_UTF8);
    return result;
}

unsigned AnsiCodePage() {
    return GetACP();
}

}  // namespace tintframe::ui
