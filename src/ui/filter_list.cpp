#include "ui/filter_list.h"

namespace tintframe::ui {

std::string DialogFilter(std::string_view barSeparated) {
    if (barSeparated.empty()) return {};
    std::string result(barSeparated);
    for (char& c : result) {
        if (c == '|') c = '\0';
    }
    // Two zeros end the list; std::string keeps one more of its own behind them.
    result.push_back('\0');
    result.push_back('\0');
    return result;
}

}  // namespace tintframe::ui
