#pragma once

#include <windows.h>

#include <string_view>

namespace tintframe::ui {

// Puts `text` on the clipboard as Unicode text, in place of whatever was
// there, for `owner`. Raises Error, in Japanese, when the clipboard cannot be
// had (another program holds it open) or the memory is not there.
void CopyToClipboard(HWND owner, std::wstring_view text);

}  // namespace tintframe::ui
