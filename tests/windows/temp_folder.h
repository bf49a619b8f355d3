#pragma once

#include <windows.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "ui/unique_handle.h"
#include "ui/wide_text.h"

namespace tintframe::testing {

// A fresh folder under the temporary folder, removed with everything in it at
// the end. Its path is ANSI bytes and ends with "\"; `name` may hold
// double-byte characters of the running code page.
class TempFolder {
public:
    explicit TempFolder(std::string_view name = "tintframe test") {
        char base[MAX_PATH + 1]{};
        GetTempPathA(MAX_PATH + 1, base);
        path_ = std::string(base) + std::string(name) + " " +
                std::to_string(GetCurrentProcessId()) + "-" + std::to_string(++Counter()) + "\\";
        CreateDirectoryA(path_.c_str(), nullptr);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(std::filesystem::path(ui::FromAnsi(path_)), ignored);
    }

    const std::string& Path() const { return path_; }

private:
    static int& Counter() {
        static int counter = 0;
        return counter;
    }
    std::string path_;
};

// The whole content of a file named in ANSI bytes, or "<missing>" when it
// cannot be opened.
inline std::string ReadFileBytes(const std::string& path) {
    const ui::FileHandle file(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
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

}  // namespace tintframe::testing
