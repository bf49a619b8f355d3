// The editor's text to the ANSI code page: our quick path for ASCII runs and
// whole runs must give exactly the bytes of the system's own conversion of
// each character, or its character reference where the code page lacks it,
// in 1252 and in 932.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "text/ansi_text.h"
#include "ui/wide_text.h"

namespace tintframe::testing {
namespace {

std::string SystemAnsi(const std::wstring& text) {
    if (text.empty()) return {};
    const int size = static_cast<int>(text.size());
    const int length =
        WideCharToMultiByte(CP_ACP, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
    std::string result(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_ACP, 0, text.data(), size, result.data(), length, nullptr, nullptr);
    return result;
}

// The model: one character at a time, its system bytes where they convert
// back to it, else its numeric character reference.
std::string CharacterByCharacter(const std::wstring& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        const bool pair =
            i + 1 < text.size() && IS_HIGH_SURROGATE(text[i]) && IS_LOW_SURROGATE(text[i + 1]);
        const std::wstring character = text.substr(i, pair ? 2 : 1);
        const std::string bytes = SystemAnsi(character);
        BOOL usedDefault = FALSE;
        WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, character.data(),
                            static_cast<int>(character.size()), nullptr, 0, nullptr, &usedDefault);
        if (!usedDefault && ui::FromAnsi(bytes) == character) {
            out += bytes;
        } else {
            // A lone half of a pair is no character: the replacement character.
            const bool lone = !pair && (IS_HIGH_SURROGATE(text[i]) || IS_LOW_SURROGATE(text[i]));
            const unsigned code =
                pair   ? 0x10000 + ((text[i] - 0xD800) << 10) + (text[i + 1] - 0xDC00)
                : lone ? 0xFFFD
                       : text[i];
            out += "&#" + std::to_string(code) + ";";
        }
        i += character.size();
    }
    return out;
}

std::wstring Ascii(std::size_t length) {
    std::wstring text;
    for (std::size_t i = 0; i < length; ++i) text += static_cast<wchar_t>(L'!' + i % 90);
    return text;
}

TEST(ToAnsiTextTest, GivesTheSystemsBytesCharacterByCharacter) {
    // 表 and ソ end in the byte of "\" in Shift-JIS; é is in 1252 only; 丂 in
    // 932 only; the emoji (a surrogate pair) and U+FFFD in neither.
    const std::wstring hyo = L"\u8868", so = L"\u30BD", e = L"\u00E9", kou = L"\u4E02";
    const std::wstring emoji = L"\U0001F600", replacement = L"\uFFFD";
    const std::wstring mixed = hyo + L"<b>" + so + L"</b>" + e + L"\r\n" + kou + emoji;
    std::wstring large;
    while (large.size() < 200000) large += Ascii(700) + L"\r\n" + mixed + Ascii(31) + hyo;
    for (const std::wstring& text :
         {std::wstring(), Ascii(1), Ascii(31), Ascii(32), Ascii(33), Ascii(5000),
          hyo + so + e + kou, mixed, hyo + Ascii(31), hyo + Ascii(32), Ascii(31) + hyo,
          Ascii(32) + hyo, Ascii(40) + emoji + Ascii(40), emoji + Ascii(31) + emoji,
          Ascii(33) + replacement + e + Ascii(2) + kou + Ascii(32) + so,
          // Inside a block the quick path checks whole: Latin-1, the yen sign
          // (best fitted to "\" in 932) and a lone surrogate among ASCII.
          Ascii(16) + e + Ascii(47), Ascii(64) + L"\u00A5" + Ascii(64),
          Ascii(40) + std::wstring(1, wchar_t(0xD83D)) + Ascii(40), large}) {
        SCOPED_TRACE(text.size());
        EXPECT_EQ(ToAnsiText(text, SystemAnsiEncoder()), CharacterByCharacter(text));
    }
}

}  // namespace
}  // namespace tintframe::testing
