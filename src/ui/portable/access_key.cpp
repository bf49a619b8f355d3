#include "ui/portable/access_key.h"

namespace tintframe::ui {

wchar_t AccessKeyOf(std::wstring_view caption) {
    for (std::size_t i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != L'&') continue;
        if (caption[i + 1] != L'&') return caption[i + 1];
        ++i;  // "&&": skip the second one too
    }
    return 0;
}

}  // namespace tintframe::ui
