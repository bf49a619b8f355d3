#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "image/jpeg_rows.h"
#include "image/png_rows.h"

namespace tintframe::image {

// Carries a JPEG read's outcome out of the depths of the decoder.
struct JpegStop {
    JpegRead read;
};

[[noreturn]] void JpegFail(JpegRead read);

// The file a buffer at a time. Byte, Word and Skip fail as kNoPicture at
// its end, which the decoder turns into a cut file where a picture is there.
class JpegInput {
public:
    explicit JpegInput(const ByteReader& read) : read_(read) {}
    // False at the end of the file.
    bool Next(std::uint8_t& byte) {
        if (at_ == have_) {
            if (ended_) return false;
            have_ = read_(buffer_);
            at_ = 0;
            if (have_ == 0) {
                ended_ = true;
                return false;
            }
        }
        byte = buffer_[at_++];
        return true;
    }
    std::uint8_t Byte();
    int Word();
    void Skip(std::size_t count);
    bool Ended() const { return ended_; }

private:
    const ByteReader& read_;
    std::array<std::uint8_t, 1 << 16> buffer_{};
    std::size_t have_ = 0;
    std::size_t at_ = 0;
    bool ended_ = false;
};

// A Huffman table as a DHT segment gives it.
struct JpegHuffman {
    bool defined = false;
    // The first 9 bits: length << 8 | symbol, 0 for a longer code.
    std::array<std::uint16_t, 512> fast{};
    std::array<int, 18> maxCode{};
    std::array<int, 17> minCode{};
    std::array<int, 17> first{};
    std::array<std::uint8_t, 256> values{};
    // The codes of `counts[l]` symbols of each length l, from the values
    // already in place; a table that would use a code of all ones is damaged.
    void Build(const std::array<int, 17>& counts);
};

// The entropy-coded data of a scan, most significant bit first: stuffed
// zeros taken out, and zeros past its end, where the scan is starved.
class JpegBits {
public:
    explicit JpegBits(JpegInput& input) : input_(input) {}
    // Drops what is left of the current byte, at a scan's end or restart.
    void Align() {
        accumulator_ = 0;
        count_ = 0;
    }
    // The next marker's code; -1 at the end of the file. `strict` before the
    // first scan, where only markers may come.
    int NextMarker(bool strict);
    // At a restart: the restart marker is passed over, and the scan is fed again.
    void Restart();
    int Bits(int n) {
        if (n == 0) return 0;
        const auto value = static_cast<int>(Peek(n));
        Consume(n);
        return value;
    }
    // A difference or coefficient of `s` bits, its sign in its first.
    int Received(int s) {
        if (s == 0) return 0;
        const int value = Bits(s);
        return value < (1 << (s - 1)) ? value - (1 << s) + 1 : value;
    }
    int Symbol(const JpegHuffman& h);
    // Bits were wanted past the data since the scan or restart began.
    bool Starved() const { return starved_; }
    void Feed() { starved_ = false; }
    // ... because the file ended there.
    bool RanOut() const { return ranOut_; }

private:
    void Fill();
    std::uint32_t Peek(int n) {
        if (count_ < n) Fill();
        return static_cast<std::uint32_t>(accumulator_ >> (64 - n));
    }
    void Consume(int n);

    JpegInput& input_;
    int pending_ = -1;
    std::uint64_t accumulator_ = 0;
    int count_ = 0;
    bool starved_ = false;
    bool ranOut_ = false;
};

}  // namespace tintframe::image
