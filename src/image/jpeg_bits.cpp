#include "image/jpeg_bits.h"

#include <algorithm>

namespace tintframe::image {

void JpegFail(JpegRead read) {
    throw JpegStop{read};
}

std::uint8_t JpegInput::Byte() {
    std::uint8_t byte = 0;
    if (!Next(byte)) JpegFail(JpegRead::kNoPicture);
    return byte;
}

int JpegInput::Word() {
    const int high = Byte();
    return high << 8 | Byte();
}

void JpegInput::Skip(std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) Byte();
}

void JpegHuffman::Build(const std::array<int, 17>& counts) {
    int code = 0;
    int k = 0;
    for (int l = 1; l <= 16; ++l) {
        const auto len = static_cast<std::size_t>(l);
        first[len] = k;
        minCode[len] = code;
        for (int i = 0; i < counts[len]; ++i, ++k, ++code) {
            // No code may be all ones.
            if (code >= (1 << l) - 1) JpegFail(JpegRead::kDamaged);
            if (l <= 9) {
                const int spread = 1 << (9 - l);
                for (int j = 0; j < spread; ++j) {
                    fast[static_cast<std::size_t>((code << (9 - l)) + j)] =
                        static_cast<std::uint16_t>(l << 8 | values[static_cast<std::size_t>(k)]);
                }
            }
        }
        maxCode[len] = counts[len] > 0 ? code - 1 : -1;
        code <<= 1;
    }
    defined = true;
}

int JpegBits::NextMarker(bool strict) {
    if (pending_ >= 0) {
        const int marker = pending_;
        pending_ = -1;
        return marker;
    }
    std::uint8_t byte = 0;
    for (;;) {
        if (!input_.Next(byte)) return -1;
        if (byte != 0xFF) {
            if (strict) JpegFail(JpegRead::kDamaged);
            continue;
        }
        do {
            if (!input_.Next(byte)) return -1;
        } while (byte == 0xFF);
        if (byte != 0) return byte;
    }
}

void JpegBits::Restart() {
    Align();
    if (pending_ < 0) pending_ = NextMarker(false);
    // Any other marker stays, and starves the rest of the scan.
    if (pending_ >= 0xD0 && pending_ <= 0xD7) pending_ = -1;
    starved_ = false;
}

void JpegBits::Fill() {
    while (count_ <= 56 && pending_ < 0) {
        std::uint8_t byte = 0;
        if (!input_.Next(byte)) return;
        if (byte == 0xFF) {
            std::uint8_t next = 0;
            do {
                if (!input_.Next(next)) return;
            } while (next == 0xFF);
            if (next != 0) {
                pending_ = next;
                return;
            }
        }
        accumulator_ |= std::uint64_t{byte} << (56 - count_);
        count_ += 8;
    }
}

void JpegBits::Consume(int n) {
    if (n > count_) {
        // Past the data: the rest of this interval is left as it is.
        starved_ = true;
        if (input_.Ended() && pending_ < 0) ranOut_ = true;
        Align();
        return;
    }
    accumulator_ <<= n;
    count_ -= n;
}

int JpegBits::Symbol(const JpegHuffman& h) {
    const std::uint32_t look = Peek(16);
    const std::uint16_t fast = h.fast[look >> 7];
    if (fast != 0) {
        Consume(fast >> 8);
        return fast & 0xFF;
    }
    for (int l = 10; l <= 16; ++l) {
        const auto len = static_cast<std::size_t>(l);
        const auto code = static_cast<int>(look >> (16 - l));
        if (code <= h.maxCode[len]) {
            Consume(l);
            return h.values[static_cast<std::size_t>(
                std::clamp(h.first[len] + code - h.minCode[len], 0, 255))];
        }
    }
    // No such code: a zero, as the browser's decoder reads it.
    Consume(16);
    return 0;
}

}  // namespace tintframe::image
