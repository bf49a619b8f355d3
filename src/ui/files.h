#pragma once

#include <string>
#include <string_view>

namespace tintframe::ui {

// Paths here are bytes in the ANSI code page.

// True when `path`, looked up as a search pattern, matches a file that is
// not a folder: a name with wildcards counts when some file matches it.
bool FileExists(const std::string& path);

// Creates the file or empties it, then writes `bytes`. False when creating,
// any write or the final close fails.
bool WriteWholeFile(const std::string& path, std::string_view bytes);

// Full path of the running executable, however long.
std::string ExecutablePath();

}  // namespace tintframe::ui
