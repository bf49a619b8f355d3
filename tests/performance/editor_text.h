#pragma once

#include <cstddef>
#include <string>

#include "test_page/default_body.h"

namespace tintframe::performance {

inline constexpr std::size_t kTenMegabytes = std::size_t{10} << 20;

// How the editor's text is laid out: the default body's lines (most of them
// 654 bytes of coloured lettering, some a few bytes), or the same HTML run
// together into lines of a mebibyte, as a pasted minified page would be.
enum class EditorTextShape { kHtmlLines, kLongLines };

// At least `size` bytes of editor text in whole lines, each ended by CR LF.
inline std::string MakeEditorText(std::size_t size, EditorTextShape shape) {
    const std::size_t lineSize = shape == EditorTextShape::kLongLines ? std::size_t{1} << 20 : 0;
    std::string text;
    text.reserve(size + (std::size_t{1} << 20) + 4096);
    std::size_t lineStart = 0;
    while (text.size() < size) {
        for (const std::string& line : DefaultPageBody()) {
            text += line;
            if (text.size() - lineStart >= lineSize) {
                text += "\r\n";
                lineStart = text.size();
            }
        }
    }
    if (lineStart != text.size()) text += "\r\n";
    return text;
}

}  // namespace tintframe::performance
