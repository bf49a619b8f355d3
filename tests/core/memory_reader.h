// Bytes in memory read as a file read gives them, a few at a time: for the
// image decoders' tests and fuzz targets.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <string>

#include "image/png_rows.h"

namespace tintframe::testing {

// Reads the bytes it is given, which must outlive it, `piece` at most a call.
class MemoryReader {
public:
    MemoryReader(std::span<const std::uint8_t> bytes, std::size_t piece)
        : bytes_(bytes), piece_(piece) {}
    std::size_t operator()(std::span<std::uint8_t> buffer) {
        const std::size_t size = std::min({buffer.size(), bytes_.size() - at_, piece_});
        if (size > 0) std::memcpy(buffer.data(), bytes_.data() + at_, size);
        at_ += size;
        return size;
    }
    void Rewind() { at_ = 0; }

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t piece_;
    std::size_t at_ = 0;
};

// A reader that keeps its own copy of the bytes, so it may be made from a
// temporary.
inline image::ByteReader PiecesOf(std::string bytes, std::size_t piece) {
    const auto kept = std::make_shared<const std::string>(std::move(bytes));
    MemoryReader reader(
        std::span(reinterpret_cast<const std::uint8_t*>(kept->data()), kept->size()), piece);
    return [kept, reader](std::span<std::uint8_t> buffer) mutable { return reader(buffer); };
}

// A JPEG marker segment: the marker, its 16-bit length, its body.
inline std::string JpegSegment(char kind, const std::string& body) {
    const std::size_t length = body.size() + 2;
    return std::string("\xFF") + kind + static_cast<char>(length >> 8) +
           static_cast<char>(length & 0xFF) + body;
}

}  // namespace tintframe::testing
