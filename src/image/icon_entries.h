#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tintframe::image {

// One image of an ICO or CUR file, as its directory lists it.
struct IconEntry {
    std::uint32_t width = 0;  // 256 where the directory says 0
    std::uint32_t height = 0;
    std::uint32_t bitCount = 0;  // from the image's own header when the directory has none
    std::uint32_t size = 0;
    std::uint32_t offset = 0;
};

// The directory of an ICO or CUR file held whole in `file`; nothing when it
// is none or points outside the file.
std::optional<std::vector<IconEntry>> ReadIconEntries(std::span<const std::uint8_t> file);

// The entry Chromium draws as a page background: the widest, and of equal
// widths the one of most bits a pixel, the first of equals (checked against
// its screenshots: a 48-pixel entry over a 16-pixel one, either first; a
// 32-bit one over a 24-bit one of the same size, either first).
std::size_t EntryTheBrowserDraws(const std::vector<IconEntry>& entries);

// An icon file of that one entry, for a decoder that reads the first.
std::string SingleEntryIcon(std::span<const std::uint8_t> file, const IconEntry& entry);

}  // namespace tintframe::image
