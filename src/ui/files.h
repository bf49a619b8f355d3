#pragma once

#include <span>
#include <string>
#include <string_view>

namespace tintframe::ui {

// Paths here are UTF-16, as the system's own: any name the file system
// holds, whatever the ANSI code page.

// True when `path`, looked up as a search pattern, matches a file that is
// not a folder: a name with wildcards counts when some file matches it.
bool FileExists(const std::wstring& path);

// True when `path` names an existing file that is not a folder (no wildcards).
bool IsExistingFile(const std::wstring& path);

// True when nothing at all is at `path`: no file and no folder, or no
// folder on the way to it. Other failures to look (access denied) are not
// taken for a missing file.
bool IsMissingPath(const std::wstring& path);

// `path` as the system opens it however long it is: a drive path of
// MAX_PATH characters or more gets the "\\?\" prefix.
std::wstring LongFormPath(const std::wstring& path);

// Writes `bytes` as the whole content of `path`: first to a new file in the
// same folder, which then takes the old file's place, so a write that fails
// half-way leaves the old file whole. False when any step fails; no
// temporary file is left behind then.
bool WriteWholeFile(const std::wstring& path, std::string_view bytes);
// The same for bytes in pieces, written one after the other.
bool WriteWholeFile(const std::wstring& path, std::span<const std::string_view> pieces);

// Puts the finished file `written` in the place of `path`, replacing the old
// file or making a new one. False when it cannot.
bool ReplaceWithFile(const std::wstring& path, const std::wstring& written);

// A new empty file in `folder` (ending with "\") for writing before it
// replaces another; empty when none can be made there.
std::wstring NewTemporaryFile(const std::wstring& folder);

// Full path of the running executable, however long.
std::wstring ExecutablePath();

// Everything up to and including the last "\" or ":"; empty if none.
std::wstring_view FolderOf(std::wstring_view path);

// The short (8.3) form of an existing `path`, or empty when the volume keeps none.
std::wstring ShortPath(const std::wstring& path);

}  // namespace tintframe::ui
