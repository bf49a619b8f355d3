#pragma once

#include <string>
#include <vector>

namespace tintframe {

// The editor's initial page body: a heading, sixteen rows of
// "BACKGROUND IMAGE TEST" with a colour per letter fading in from white and
// out to black, and a credit line. 26 lines, without line ends.
std::vector<std::string> DefaultPageBody();

// The same as the editor holds it: every line ended by CR LF.
std::string DefaultEditorText();

}  // namespace tintframe
