#include "image/jpeg_end.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace tintframe::image {
namespace {

// The file a buffer at a time, a byte at a time.
class Bytes {
public:
    explicit Bytes(const ByteReader& read) : read_(read) {}
    // False at the end of the file.
    bool Next(std::uint8_t& byte) {
        if (at_ == have_) {
            have_ = read_(buffer_);
            at_ = 0;
            if (have_ == 0) return false;
        }
        byte = buffer_[at_++];
        return true;
    }
    bool Skip(std::size_t count) {
        std::uint8_t byte = 0;
        for (std::size_t i = 0; i < count; ++i) {
            if (!Next(byte)) return false;
        }
        return true;
    }

private:
    const ByteReader& read_;
    std::array<std::uint8_t, 1 << 16> buffer_{};
    std::size_t have_ = 0;
    std::size_t at_ = 0;
};

bool IsStartOfFrame(std::uint8_t kind) {
    // C0 to CF, but for DHT (C4), JPG (C8) and DAC (CC).
    return kind >= 0xC0 && kind <= 0xCF && kind != 0xC4 && kind != 0xC8 && kind != 0xCC;
}

}  // namespace

JpegStructure ReadJpegStructure(const ByteReader& read) {
    JpegStructure structure;
    Bytes bytes(read);
    std::uint8_t a = 0;
    std::uint8_t b = 0;
    if (!bytes.Next(a) || !bytes.Next(b) || a != 0xFF || b != 0xD8) return structure;
    for (;;) {
        std::uint8_t byte = 0;
        if (!bytes.Next(byte)) return structure;
        // Entropy-coded data of a scan.
        if (byte != 0xFF) continue;
        std::uint8_t kind = 0;
        // Fill bytes may pad a marker.
        do {
            if (!bytes.Next(kind)) return structure;
        } while (kind == 0xFF);
        // A stuffed zero or a restart marker is part of the scan.
        if (kind == 0x00 || (kind >= 0xD0 && kind <= 0xD7)) continue;
        if (kind == 0xD9) {
            structure.complete = true;
            return structure;
        }
        if (kind == 0x01) continue;  // TEM: no length
        std::uint8_t high = 0;
        std::uint8_t low = 0;
        if (!bytes.Next(high) || !bytes.Next(low)) return structure;
        const std::size_t length = std::size_t{high} << 8 | low;
        if (length < 2) return structure;
        if (IsStartOfFrame(kind)) {
            structure.progressive = kind == 0xC2 || kind == 0xC6 || kind == 0xCA || kind == 0xCE;
            // Precision, height, width, components, then three bytes each.
            std::array<std::uint8_t, 6> frame{};
            if (length < 8) return structure;
            for (std::uint8_t& b : frame) {
                if (!bytes.Next(b)) return structure;
            }
            structure.height = std::uint32_t{frame[1]} << 8 | frame[2];
            structure.width = std::uint32_t{frame[3]} << 8 | frame[4];
            std::size_t left = length - 8;
            for (int c = 0; c < frame[5] && left >= 3; ++c, left -= 3) {
                std::uint8_t id = 0;
                std::uint8_t sampling = 0;
                std::uint8_t table = 0;
                if (!bytes.Next(id) || !bytes.Next(sampling) || !bytes.Next(table))
                    return structure;
                structure.mostRowsABlock =
                    std::max(structure.mostRowsABlock, std::clamp(sampling & 0x0F, 1, 4));
            }
            if (!bytes.Skip(left)) return structure;
            continue;
        }
        if (!bytes.Skip(length - 2)) return structure;
    }
}

}  // namespace tintframe::image
