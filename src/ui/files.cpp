#include "ui/files.h"

#include <windows.h>

#include <algorithm>

#include "ui/unique_handle.h"

namespace tintframe::ui {

bool FileExists(const std::wstring& path) {
    if (path.empty()) return false;
    WIN32_FIND_DATAW found{};
    FindHandle search(FindFirstFileW(path.c_str(), &found));
    if (!search.Valid()) return false;
    do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) return true;
    } while (FindNextFileW(search.Get(), &found));
    return false;
}

std::wstring LongFormPath(const std::wstring& path) {
    const bool longDrivePath = path.size() >= MAX_PATH && path.size() > 2 && path[1] == L':';
    return longDrivePath ? L"\\\\?\\" + path : path;
}

bool IsExistingFile(const std::wstring& path) {
    // A dropped name may be longer than MAX_PATH: asked in its long form then.
    const DWORD attributes = GetFileAttributesW(LongFormPath(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool IsMissingPath(const std::wstring& path) {
    if (GetFileAttributesW(LongFormPath(path).c_str()) != INVALID_FILE_ATTRIBUTES) return false;
    const DWORD error = GetLastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

std::wstring_view FolderOf(std::wstring_view path) {
    const std::size_t last = path.find_last_of(L"\\:");
    return last == std::wstring_view::npos ? std::wstring_view{} : path.substr(0, last + 1);
}

std::wstring NewTemporaryFile(const std::wstring& folder) {
    // The system writes the name into a buffer of MAX_PATH characters and
    // takes folders of at most MAX_PATH - 14; Wine writes past it for longer ones.
    if (folder.size() > MAX_PATH - 14) return {};
    wchar_t name[MAX_PATH + 1]{};
    // Beside the target, so the final move stays on one volume and is a rename.
    const std::wstring where = folder.empty() ? L"." : folder;
    if (!GetTempFileNameW(where.c_str(), L"tf", 0, name)) return {};
    return name;
}

bool ReplaceWithFile(const std::wstring& path, const std::wstring& written) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        return false;
    }
    // A rename over the old file: it is the old file or the new one at every
    // moment, and on the disk before we report success. (ReplaceFile would
    // keep more of the old file's attributes, but leaves a backup file of
    // its own behind when it fails.)
    return MoveFileExW(written.c_str(), path.c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != FALSE;
}

namespace {

bool WriteAll(const std::wstring& path, std::span<const std::string_view> pieces) {
    FileHandle file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, TRUNCATE_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.Valid()) return false;
    for (std::string_view bytes : pieces) {
        while (!bytes.empty()) {
            const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
            DWORD written = 0;
            if (!WriteFile(file.Get(), bytes.data(), chunk, &written, nullptr) || written == 0) {
                return false;
            }
            bytes.remove_prefix(written);
        }
    }
    if (!FlushFileBuffers(file.Get())) return false;
    return file.Release();
}

}  // namespace

bool WriteWholeFile(const std::wstring& path, std::string_view bytes) {
    return WriteWholeFile(path, std::span<const std::string_view>(&bytes, 1));
}

bool WriteWholeFile(const std::wstring& path, std::span<const std::string_view> pieces) {
    const std::wstring temporary = NewTemporaryFile(std::wstring(FolderOf(path)));
    if (temporary.empty()) return false;
    if (WriteAll(temporary, pieces) && ReplaceWithFile(path, temporary)) return true;
    DeleteFileW(temporary.c_str());
    return false;
}

std::wstring ExecutablePath() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        // A full buffer may mean the name was cut: try again with room to spare.
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

std::wstring ShortPath(const std::wstring& path) {
    const DWORD length = GetShortPathNameW(path.c_str(), nullptr, 0);
    if (length == 0) return {};
    std::wstring shortPath(length, L'\0');
    const DWORD copied = GetShortPathNameW(path.c_str(), shortPath.data(), length);
    if (copied == 0 || copied >= length) return {};
    shortPath.resize(copied);
    return shortPath;
}

}  // namespace tintframe::ui
