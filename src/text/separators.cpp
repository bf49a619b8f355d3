#include "text/separators.h"

namespace tintframe {

std::size_t FindSeparator(std::string_view text, std::size_t from, std::string_view separators,
                          const CodePage& cp) {
    for (std::size_t i = from; i < text.size();) {
        const std::size_t length = cp.CharLength(text, i);
        if (length == 1 && separators.find(text[i]) != std::string_view::npos) return i;
        i += length;
    }
    return std::string_view::npos;
}

}  // namespace tintframe
