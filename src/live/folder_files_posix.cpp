// The file source off Windows, for the native tests: real files, real links.
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>

#include "live/folder_files.h"

namespace tintframe::live {
namespace {

std::optional<std::string> RealPath(const std::string& path) {
    std::array<char, PATH_MAX> buffer{};
    if (realpath(path.c_str(), buffer.data()) == nullptr) return std::nullopt;
    return std::string(buffer.data());
}

std::optional<std::string> ReadPlainFile(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return std::nullopt;
    struct Closer {
        int fd;
        ~Closer() { close(fd); }
    } closer{fd};
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) ||
        static_cast<std::uint64_t>(info.st_size) > kLargestServedFile) {
        return std::nullopt;
    }
    std::string bytes(static_cast<std::size_t>(info.st_size), '\0');
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t got = read(fd, bytes.data() + done, bytes.size() - done);
        if (got <= 0) return std::nullopt;
        done += static_cast<std::size_t>(got);
    }
    return bytes;
}

class PosixFiles final : public FileSource {
public:
    PosixFiles(std::string folder, std::string image)
        : folder_(std::move(folder)), image_(std::move(image)) {}

    std::optional<std::string> FolderFile(const std::string& path) const override {
        // Where the name leads once every link is followed must still be
        // inside the folder, as it is where the folder itself leads.
        const std::optional<std::string> base = RealPath(folder_);
        const std::optional<std::string> real = RealPath(folder_ + "/" + path);
        if (!base || !real || real->size() <= base->size() + 1 ||
            real->compare(0, base->size(), *base) != 0 || (*real)[base->size()] != '/') {
            return std::nullopt;
        }
        return ReadPlainFile(*real);
    }

    std::optional<std::string> Image() const override {
        const std::optional<std::string> real = RealPath(image_);
        if (!real) return std::nullopt;
        return ReadPlainFile(*real);
    }

private:
    std::string folder_;
    std::string image_;
};

}  // namespace

std::shared_ptr<const FileSource> SystemFiles(std::string folderUtf8, std::string imageUtf8) {
    return std::make_shared<PosixFiles>(std::move(folderUtf8), std::move(imageUtf8));
}

void SystemRandomBytes(std::span<unsigned char> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t got = getrandom(bytes.data() + done, bytes.size() - done, 0);
        if (got <= 0) throw std::runtime_error("getrandom failed");
        done += static_cast<std::size_t>(got);
    }
}

}  // namespace tintframe::live
