#include "image/icon_entries.h"

namespace tintframe::image {
namespace {

std::uint32_t Little16(std::span<const std::uint8_t> bytes, std::size_t at) {
    return std::uint32_t{bytes[at]} | std::uint32_t{bytes[at + 1]} << 8;
}
std::uint32_t Little32(std::span<const std::uint8_t> bytes, std::size_t at) {
    return Little16(bytes, at) | Little16(bytes, at + 2) << 16;
}
void Add16(std::string& out, std::uint32_t value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>(value >> 8 & 0xFF);
}

}  // namespace

std::optional<std::vector<IconEntry>> ReadIconEntries(std::span<const std::uint8_t> file) {
    if (file.size() < 6 || Little16(file, 0) != 0) return std::nullopt;
    const std::uint32_t kind = Little16(file, 2);
    const std::uint32_t count = Little16(file, 4);
    if ((kind != 1 && kind != 2) || count == 0 || file.size() < 6 + 16 * std::size_t{count}) {
        return std::nullopt;
    }
    std::vector<IconEntry> entries;
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::size_t at = 6 + 16 * std::size_t{i};
        IconEntry entry;
        entry.width = file[at] == 0 ? 256 : file[at];
        entry.height = file[at + 1] == 0 ? 256 : file[at + 1];
        // A cursor keeps its hot spot where an icon keeps planes and bits.
        entry.bitCount = kind == 1 ? Little16(file, at + 6) : 0;
        entry.size = Little32(file, at + 8);
        entry.offset = Little32(file, at + 12);
        if (entry.offset > file.size() || entry.size > file.size() - entry.offset ||
            entry.size < 8) {
            return std::nullopt;
        }
        const std::span<const std::uint8_t> image = file.subspan(entry.offset, entry.size);
        const bool png = image[0] == 0x89 && image[1] == 'P' && image[2] == 'N' && image[3] == 'G';
        if (png) {
            entry.bitCount = 32;
        } else if (entry.bitCount == 0 && image.size() >= 16) {
            entry.bitCount = Little16(image, 14);
        }
        entries.push_back(entry);
    }
    return entries;
}

std::size_t EntryTheBrowserDraws(const std::vector<IconEntry>& entries) {
    std::size_t best = 0;
    for (std::size_t i = 1; i < entries.size(); ++i) {
        const IconEntry& a = entries[i];
        const IconEntry& b = entries[best];
        if (a.width > b.width || (a.width == b.width && a.bitCount > b.bitCount)) best = i;
    }
    return best;
}

std::string SingleEntryIcon(std::span<const std::uint8_t> file, const IconEntry& entry) {
    std::string icon;
    Add16(icon, 0);
    Add16(icon, 1);
    Add16(icon, 1);
    const std::size_t at = 6;  // the directory entry copied from the first, then patched
    icon.append(16, '\0');
    icon[at] = static_cast<char>(entry.width == 256 ? 0 : entry.width);
    icon[at + 1] = static_cast<char>(entry.height == 256 ? 0 : entry.height);
    icon[at + 4] = 1;
    icon[at + 6] = static_cast<char>(entry.bitCount & 0xFF);
    icon[at + 7] = static_cast<char>(entry.bitCount >> 8 & 0xFF);
    for (int i = 0; i < 4; ++i) icon[at + 8 + i] = static_cast<char>(entry.size >> (8 * i) & 0xFF);
    for (int i = 0; i < 4; ++i) icon[at + 12 + i] = static_cast<char>(22u >> (8 * i) & 0xFF);
    icon.append(reinterpret_cast<const char*>(file.data()) + entry.offset, entry.size);
    return icon;
}

}  // namespace tintframe::image
