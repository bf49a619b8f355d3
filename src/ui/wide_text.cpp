#include "ui/wide_text.h"

#include <windows.h>

#include <algorithm>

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

// An ASCII run at least this long is narrowed by us; shorter ones go to the
// system with the text around them, so text with little ASCII in it costs
// no more calls than converting it whole.
constexpr std::size_t kOwnAsciiRun = 32;

bool IsAscii(wchar_t c) {
    return c < 0x80;
}

// Checked a block at a time first: a loop without an early exit, which the
// compiler turns into vector instructions.
std::size_t AsciiRunEnd(std::wstring_view text, std::size_t from) {
    constexpr std::size_t kBlock = 32;
    std::size_t end = from;
    while (text.size() - end >= kBlock) {
        wchar_t any = 0;
        for (std::size_t i = 0; i < kBlock; ++i) any |= text[end + i];
        if (!IsAscii(any)) break;
        end += kBlock;
    }
    while (end < text.size() && IsAscii(text[end])) ++end;
    return end;
}

// Where the text that needs the system's conversion ends: before the next
// ASCII run long enough to narrow by ourselves, or at the end.
std::size_t SystemPartEnd(std::wstring_view text, std::size_t from) {
    std::size_t end = from;
    while (end < text.size()) {
        while (end < text.size() && !IsAscii(text[end])) ++end;
        const std::size_t runEnd = AsciiRunEnd(text, end);
        if (runEnd - end >= kOwnAsciiRun || runEnd == text.size()) break;
        end = runEnd;
    }
    return end;
}

void AppendNarrowed(std::string& out, std::wstring_view ascii) {
    const std::size_t at = out.size();
    out.resize(at + ascii.size());
    std::transform(ascii.begin(), ascii.end(), out.begin() + static_cast<std::ptrdiff_t>(at),
                   [](wchar_t c) { return static_cast<char>(c); });
}

void AppendConverted(std::string& out, std::wstring_view text) {
    const int size = static_cast<int>(text.size());
    const int length =
        WideCharToMultiByte(CP_ACP, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
    const std::size_t at = out.size();
    out.resize(at + static_cast<std::size_t>(length));
    WideCharToMultiByte(CP_ACP, 0, text.data(), size, out.data() + at, length, nullptr, nullptr);
}

}  // namespace

std::wstring FromUtf8(std::string_view utf8) {
    return Widen(utf8, CP_UTF8);
}

std::wstring FromAnsi(std::string_view ansi) {
    return Widen(ansi, CP_ACP);
}

// ASCII is the same bytes in every ANSI code page, and the editor's HTML is
// mostly ASCII: long runs of it are narrowed here, which is several times
// quicker than the system's two passes (one to measure, one to convert).
std::string ToAnsi(std::wstring_view text) {
    std::string result;
    result.reserve(text.size());
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t asciiEnd = AsciiRunEnd(text, start);
        if (asciiEnd - start >= kOwnAsciiRun || asciiEnd == text.size()) {
            AppendNarrowed(result, text.substr(start, asciiEnd - start));
            start = asciiEnd;
        } else {
            const std::size_t end = SystemPartEnd(text, start);
            AppendConverted(result, text.substr(start, end - start));
            start = end;
        }
    }
    return result;
}

}  // namespace tintframe::ui
