#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string>

namespace tintframe::live {

// The files a served page may use: those under its folder, and its image.
class FileSource {
public:
    virtual ~FileSource() = default;
    // The bytes of the plain file `path` ("/"-joined parts from FolderPathOf,
    // UTF-8) under the folder; nothing for a folder, a file that a link or
    // junction puts outside it, a missing or unreadable file, or one past
    // kLargestServedFile.
    virtual std::optional<std::string> FolderFile(const std::string& path) const = 0;
    // The bytes of the page's image; nothing when it cannot be read.
    virtual std::optional<std::string> Image() const = 0;
};

// Larger files are not served: no page needs them, and they are read whole.
inline constexpr std::size_t kLargestServedFile = std::size_t{256} << 20;

// The system's files: `folder` is the page's folder and `image` the image's
// path, both UTF-8 (the Windows version takes them to UTF-16 itself).
std::shared_ptr<const FileSource> SystemFiles(std::string folderUtf8, std::string imageUtf8);

// 128 bits from the system's random source, as 32 lower-case hex digits;
// throws std::runtime_error when the source fails.
std::string RandomPrefix();
// Fills `bytes` from the system's random source; throws std::runtime_error
// when it fails.
void SystemRandomBytes(std::span<unsigned char> bytes);

}  // namespace tintframe::live
