#pragma once

#include <windows.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "ui/unique_handle.h"
#include "ui/wide_text.h"

namespace tintframe::testing {

// A fresh folder under the temporary folder, removed with everything in it at
// the end. Its path ends with "\"; `name` may hold any character, also ones
// the ANSI code page lacks.
class TempFolder {
public:
    explicit TempFolder(std::wstring_view name = L"tintframe test") {
        wchar_t base[MAX_PATH + 1]{};
        GetTempPathW(MAX_PATH + 1, base);
        // Wine gives a later run the same process ids, and a folder left by
        // a run that was stopped must not pass for this one's.
        int tries = 0;
        do {
            path_ = std::wstring(base) + std::wstring(name) + L" " +
                    std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(++Counter()) +
                    L"\\";
            made_ = CreateDirectoryW(path_.c_str(), nullptr) != FALSE;
        } while (!made_ && GetLastError() == ERROR_ALREADY_EXISTS && ++tries < 1000);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    ~TempFolder() {
        if (made_) RemoveTree(L"\\\\?\\" + path_);
    }

    const std::wstring& Path() const { return path_; }
    // Empties a folder that is not ours, such as a mounted disk.
    static void RemoveContents(const std::wstring& folder) {
        std::error_code ignored;
        for (const auto& entry : std::filesystem::directory_iterator(folder, ignored)) {
            std::filesystem::remove_all(entry.path(), ignored);
        }
    }
    // False where the file system cannot hold the name: Wine under the C
    // locale keeps file names in code page 1252 on the Unix side as well.
    bool Made() const { return made_; }
    // The path as the page has it, for a folder whose name the code page holds.
    std::string AnsiPath() const { return ui::ToAnsi(path_); }

private:
    // Removes the folder (its path in the long form, ending in "\") and
    // everything in it, also what lies deeper than MAX_PATH, where the
    // library's own removal gives up and leaves it for a later run.
    static void RemoveTree(const std::wstring& folder) {
        WIN32_FIND_DATAW entry{};
        const ui::FindHandle find(FindFirstFileW((folder + L"*").c_str(), &entry));
        if (find.Valid()) {
            do {
                const std::wstring name = entry.cFileName;
                if (name == L"." || name == L"..") continue;
                const std::wstring path = folder + name;
                if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                    RemoveTree(path + L"\\");
                } else {
                    SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
                    DeleteFileW(path.c_str());
                }
            } while (FindNextFileW(find.Get(), &entry));
        }
        RemoveDirectoryW(folder.c_str());
    }
    static int& Counter() {
        static int counter = 0;
        return counter;
    }
    std::wstring path_;
    bool made_ = false;
};

#define SKIP_UNLESS_MADE(folder)                                                      \
    if (!(folder).Made())                                                             \
    GTEST_SKIP() << "this file system cannot hold the name (Wine under the C locale " \
                    "stores names in code page 1252)"

// The whole content of a file, or "<missing>" when it cannot be opened.
inline std::string ReadFileBytes(const std::wstring& path) {
    const ui::FileHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.Valid()) return "<missing>";
    std::string bytes;
    char buffer[65536];
    DWORD read = 0;
    while (ReadFile(file.Get(), buffer, sizeof buffer, &read, nullptr) && read > 0) {
        bytes.append(buffer, read);
    }
    return bytes;
}

// The file's non-empty lines, so that a blank line the profile writer may
// put between sections does not matter.
inline std::vector<std::string> NonEmptyLines(const std::string& bytes) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find("\r\n", start);
        if (end == std::string::npos) end = bytes.size();
        if (end > start) lines.push_back(bytes.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

// The names of the files in `folder`, for checking that nothing was left behind.
inline std::vector<std::wstring> FilesIn(const std::wstring& folder) {
    std::vector<std::wstring> names;
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ignored)) {
        names.push_back(entry.path().filename().wstring());
    }
    return names;
}

}  // namespace tintframe::testing
