#pragma once

#include <string>
#include <string_view>

namespace tintframe::ui {

// Captions and messages live in the source as UTF-8 and reach the screen as
// UTF-16, so they read right whatever the ANSI code page is. Data (paths,
// the editor's text) stays bytes in the ANSI code page.
std::wstring FromUtf8(std::string_view utf8);
std::wstring FromAnsi(std::string_view ansi);
// Characters the ANSI code page lacks become "?", as the system's own A
// functions would give them: for text the code page is known to hold (see
// text/ansi_text.h for the editor's text, which must lose nothing).
std::string ToAnsi(std::wstring_view text);
// UTF-8, for what speaks it (the live view's addresses and file names); an
// unpaired surrogate becomes U+FFFD.
std::string ToUtf8(std::wstring_view text);
// The ANSI code page the system runs with (932 on the target systems).
unsigned AnsiCodePage();

}  // namespace tintframe::ui
