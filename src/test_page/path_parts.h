#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "text/code_page.h"
#include "text/separators.h"

namespace tintframe {

// Pieces of a Windows path in an ANSI code page. Scans walk characters, so
// the trail byte of a double-byte character is never taken for "\" or ":".

// "C:" when the second byte is ":"; else the "\\server\share" prefix of a
// UNC path (the whole path when it ends inside it); else empty.
std::string_view DrivePart(std::string_view path, const CodePage& cp);

// Everything up to and including the last "\" or ":"; empty if none.
std::string_view FolderPart(std::string_view path, const CodePage& cp);

// Everything after the last "\" or ":"; the whole path if none.
std::string_view FileNamePart(std::string_view path, const CodePage& cp);

// The names between consecutive "\" of the folder part without its drive
// part: "\web\img\" gives web, img. Text before the first "\" is no entry.
std::vector<std::string_view> FolderList(std::string_view path, const CodePage& cp);

}  // namespace tintframe
