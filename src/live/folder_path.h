#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tintframe::live {

// The file under the page's folder that an address names, as the parts of
// its path below the folder joined by "/" (UTF-8), or nothing where the
// address could name anything else. `target` is what follows the served
// prefix and its "/" (as sent: percent-encoded, maybe with a query). Only a
// plain file name in plain folders passes: no "." or ".." part (however
// encoded), no "\" or ":" (drives, alternate data streams), no empty part,
// no part Windows would read as another (trailing dots or spaces, 8.3 short
// names, device names such as NUL or COM1), no control character and no
// malformed UTF-8. Links out of the folder are for the file system to
// refuse: see FolderFiles.
std::optional<std::string> FolderPathOf(std::string_view target);

// Decodes %XX escapes; nothing where an escape is malformed.
std::optional<std::string> PercentDecoded(std::string_view text);

}  // namespace tintframe::live
