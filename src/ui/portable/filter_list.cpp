#include "ui/portable/filter_list.h"

#include "text/separators.h"

namespace tintframe::ui {

std::string DialogFilter(std::string_view barSeparated, const CodePage& cp) {
    if (barSeparated.empty()) return {};
    std::string result(barSeparated);
    for (std::size_t bar = FindSeparator(barSeparated, 0, "|", cp); bar != std::string_view::npos;
         bar = FindSeparator(barSeparated, bar + 1, "|", cp)) {
        result[bar] = '\0';
    }
    // Two zeros end the list; std::string keeps one more of its own behind them.
    result.push_back('\0');
    result.push_back('\0');
    return result;
}

}  // namespace tintframe::ui
