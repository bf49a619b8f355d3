// The file source on Windows: a file is served only where the system, once
// every link, junction and short name is resolved, finds it inside the folder.
#include <windows.h>

// After windows.h, whose types it uses.
#include <bcrypt.h>

#include <algorithm>
#include <stdexcept>

#include "live/folder_files.h"

namespace tintframe::live {
namespace {

struct Handle {
    explicit Handle(HANDLE handle) : value(handle) {}
    ~Handle() {
        if (value != INVALID_HANDLE_VALUE) CloseHandle(value);
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    HANDLE value;
};

std::wstring Wide(const std::string& utf8) {
    if (utf8.empty()) return {};
    const int size = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(),
                                         static_cast<int>(utf8.size()), nullptr, 0);
    if (size <= 0) return {};
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), static_cast<int>(utf8.size()),
                        wide.data(), size);
    return wide;
}

HANDLE Open(const std::wstring& path, DWORD flags) {
    return CreateFileW(path.c_str(), GENERIC_READ,
                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                       OPEN_EXISTING, flags, nullptr);
}

// The path the system gives the open file: links and short names resolved.
std::wstring FinalPath(HANDLE handle) {
    std::wstring path(MAX_PATH, L'\0');
    while (true) {
        const DWORD size =
            GetFinalPathNameByHandleW(handle, path.data(), static_cast<DWORD>(path.size()),
                                      FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
        if (size == 0) return {};
        if (size < path.size()) {
            path.resize(size);
            return path;
        }
        path.resize(size + 1);
    }
}

std::optional<std::string> ReadPlainFile(HANDLE handle) {
    BY_HANDLE_FILE_INFORMATION info{};
    if (GetFileType(handle) != FILE_TYPE_DISK || !GetFileInformationByHandle(handle, &info) ||
        (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return std::nullopt;
    }
    const ULONGLONG size = (ULONGLONG{info.nFileSizeHigh} << 32) | info.nFileSizeLow;
    if (size > kLargestServedFile) return std::nullopt;
    std::string bytes(static_cast<std::size_t>(size), '\0');
    std::size_t done = 0;
    while (done < bytes.size()) {
        DWORD got = 0;
        const DWORD want = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1 << 24));
        if (!ReadFile(handle, bytes.data() + done, want, &got, nullptr) || got == 0) {
            return std::nullopt;
        }
        done += got;
    }
    return bytes;
}

class WindowsFiles final : public FileSource {
public:
    WindowsFiles(std::string folder, std::string image)
        : folder_(Wide(folder)), image_(Wide(image)) {}

    std::optional<std::string> FolderFile(const std::string& path) const override {
        std::wstring relative = Wide(path);
        if (folder_.empty() || relative.empty()) return std::nullopt;
        for (wchar_t& c : relative) {
            if (c == L'/') c = L'\\';
        }
        const Handle folder(Open(folder_, FILE_FLAG_BACKUP_SEMANTICS));
        if (folder.value == INVALID_HANDLE_VALUE) return std::nullopt;
        std::wstring base = FinalPath(folder.value);
        if (base.empty()) return std::nullopt;
        if (base.back() != L'\\') base += L'\\';
        std::wstring full = folder_;
        if (full.back() != L'\\' && full.back() != L'/') full += L'\\';
        const Handle file(Open(full + relative, FILE_ATTRIBUTE_NORMAL));
        if (file.value == INVALID_HANDLE_VALUE) return std::nullopt;
        const std::wstring real = FinalPath(file.value);
        if (real.size() <= base.size() ||
            CompareStringOrdinal(real.data(), static_cast<int>(base.size()), base.data(),
                                 static_cast<int>(base.size()), TRUE) != CSTR_EQUAL) {
            return std::nullopt;
        }
        return ReadPlainFile(file.value);
    }

    std::optional<std::string> Image() const override {
        if (image_.empty()) return std::nullopt;
        const Handle file(Open(image_, FILE_ATTRIBUTE_NORMAL));
        if (file.value == INVALID_HANDLE_VALUE) return std::nullopt;
        return ReadPlainFile(file.value);
    }

private:
    std::wstring folder_;
    std::wstring image_;
};

}  // namespace

std::shared_ptr<const FileSource> SystemFiles(std::string folderUtf8, std::string imageUtf8) {
    return std::make_shared<WindowsFiles>(std::move(folderUtf8), std::move(imageUtf8));
}

void SystemRandomBytes(std::span<unsigned char> bytes) {
    if (!BCRYPT_SUCCESS(BCryptGenRandom(nullptr, bytes.data(), static_cast<ULONG>(bytes.size()),
                                        BCRYPT_USE_SYSTEM_PREFERRED_RNG))) {
        throw std::runtime_error("BCryptGenRandom failed");
    }
}

}  // namespace tintframe::live
