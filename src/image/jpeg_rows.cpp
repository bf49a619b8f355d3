#include "image/jpeg_rows.h"

#include <algorithm>
#include <array>
#include <bit>
#include <optional>
#include <vector>

#include "image/jpeg_bands.h"
#include "image/jpeg_bits.h"
#include "image/jpeg_frame.h"

namespace tintframe::image {
namespace {

// Zigzag position to place in the block; the 16 past the end catch the
// runs of damaged data, as the browser's decoder does.
constexpr std::array<std::uint8_t, 80> kNatural = {
    0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,  12, 19, 26, 33,
    40, 48, 41, 34, 27, 20, 13, 6,  7,  14, 21, 28, 35, 42, 49, 56, 57, 50, 43, 36,
    29, 22, 15, 23, 30, 37, 44, 51, 58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54,
    47, 55, 62, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63};

using Stop = JpegStop;
using Input = JpegInput;
using Huffman = JpegHuffman;

[[noreturn]] void Fail(JpegRead read) {
    JpegFail(read);
}

std::size_t Natural(int k) {
    return kNatural[static_cast<std::size_t>(std::min(k, 79))];
}

using Component = JpegComponent;
using Colours = JpegColours;
using Frame = JpegFrame;
using Coefficients = JpegCoefficients;

// A coefficient of a block in the window.
struct Kept {
    std::int16_t* c;
    int Get(std::size_t at) const { return c[at]; }
    void Set(std::size_t at, int value) const { c[at] = static_cast<std::int16_t>(value); }
    void Or(std::size_t at, int bit) const { c[at] = static_cast<std::int16_t>(c[at] | bit); }
};

// A block outside it: whether each coefficient is zero, all later scans need.
struct Marked {
    std::uint64_t* bits;
    int Get(std::size_t at) const { return static_cast<int>(*bits >> at & 1); }
    void Set(std::size_t at, int value) const {
        const std::uint64_t bit = std::uint64_t{1} << at;
        *bits = static_cast<std::int16_t>(value) != 0 ? *bits | bit : *bits & ~bit;
    }
    void Or(std::size_t /*at*/, int /*bit*/) const {}
};

// A block nothing later needs.
struct Dropped {
    int Get(std::size_t /*at*/) const { return 0; }
    void Set(std::size_t /*at*/, int /*value*/) const {}
    void Or(std::size_t /*at*/, int /*bit*/) const {}
};

enum class ScanKind { kSequential, kDcFirst, kDcRefine, kAcFirst, kAcRefine };

struct Scan {
    std::vector<std::size_t> components;
    int start = 0;
    int end = 63;
    int high = 0;
    int low = 0;
    ScanKind kind = ScanKind::kSequential;
};

class Decoder {
public:
    Decoder(const ByteReader& read, const Rewind& rewind, JpegRowSink& sink, std::size_t budget)
        : read_(read), rewind_(rewind), sink_(sink), budget_(budget) {}

    JpegRows Run() {
        try {
            return Decode();
        } catch (const Stop& stop) {
            return {stop.read, 0};
        }
    }

private:
    // One read of the file through its scans, keeping the coefficients of
    // the window; a single interleaved sequential scan is drawn as it comes.
    // Whether the file ended before its end marker.
    bool Pass(bool first) {
        input_.emplace(read_);
        Input& in = *input_;
        if (in.Byte() != 0xFF || in.Byte() != 0xD8) Fail(JpegRead::kNotJpeg);
        dc_ = {};
        ac_ = {};
        restartInterval_ = 0;
        data_.emplace(in);
        bool framed = false;
        bool scanned = false;
        for (;;) {
            const int marker = data_->NextMarker(!scanned);
            if (marker < 0) {
                if (!scanned) Fail(JpegRead::kNoPicture);
                return true;
            }
            if (marker == 0xD9) {
                if (!scanned) Fail(JpegRead::kDamaged);
                return false;
            }
            if (marker >= 0xD0 && marker <= 0xD7) continue;
            if (marker == 0x01) continue;
            try {
                if (!Segment(marker, framed, scanned, first)) return true;
            } catch (const Stop& stop) {
                // A file cut short after its first scan is drawn from the scans there.
                if (stop.read == JpegRead::kNoPicture && scanned) return true;
                throw;
            }
            if (first && scanned && !streaming_) return false;
            if (scanned && streaming_) return in.Ended();
        }
    }

    // Reads the segment after a marker; false if the file ends in a scan's
    // header.
    bool Segment(int marker, bool& framed, bool& scanned, bool first) {
        Input& in = *input_;
        const int length = in.Word();
        if (length < 2) Fail(JpegRead::kDamaged);
        const std::size_t body = static_cast<std::size_t>(length - 2);
        switch (marker) {
            case 0xC4: ReadHuffman(body); break;
            case 0xDB: ReadQuantisers(body); break;
            case 0xDD:
                if (body < 2) Fail(JpegRead::kDamaged);
                restartInterval_ = in.Word();
                in.Skip(body - 2);
                break;
            case 0xE0:
            case 0xEE: ReadApp(marker, body); break;
            case 0xDA:
                if (!framed) Fail(JpegRead::kDamaged);
                ReadScan(body, first && !scanned);
                scanned = true;
                break;
            default:
                if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 &&
                    marker != 0xCC) {
                    if (framed) Fail(JpegRead::kDamaged);
                    ReadFrame(marker, body, first);
                    framed = true;
                } else {
                    in.Skip(body);
                }
        }
        return true;
    }

    JpegRows Decode() {
        Pass(true);
        if (streaming_) return streamed_;
        // The first pass only read the tables and the frame: now the bands.
        const std::size_t perRow = Coefficients::BytesAnMcuRow(frame_);
        const std::size_t rowsAPass =
            std::max<std::size_t>(1, budget_ / std::max<std::size_t>(perRow, 1));
        const std::size_t mcuRows = frame_.mcusHigh;
        bool cut = false;
        for (std::size_t from = 0; from < mcuRows;) {
            const std::size_t to =
                std::min(mcuRows, from + std::max<std::size_t>(1, rowsAPass - 1));
            const std::size_t kept = std::min(mcuRows, to + 1);
            coefficients_.Window(from, kept);
            rewind_();
            cut = Pass(false);
            if (!Draw(from)) Fail(JpegRead::kStopped);
            for (std::size_t row = from; row < to; ++row) {
                if (row + 1 < kept && !Draw(row + 1)) Fail(JpegRead::kStopped);
                if (!Emit(row, frame_.height)) Fail(JpegRead::kStopped);
            }
            from = to;
        }
        return {cut ? JpegRead::kCut : JpegRead::kDone, frame_.height};
    }

    void ReadApp(int marker, std::size_t body) {
        std::array<std::uint8_t, 12> head{};
        const std::size_t got = std::min(body, head.size());
        for (std::size_t i = 0; i < got; ++i) head[i] = input_->Byte();
        input_->Skip(body - got);
        const auto starts = [&](const char* tag, std::size_t size) {
            return got >= size && std::equal(tag, tag + size, head.begin());
        };
        if (marker == 0xE0 && starts("JFIF\0", 5)) sawJfif_ = true;
        if (marker == 0xEE && starts("Adobe", 5) && got >= 12) {
            sawAdobe_ = true;
            adobeTransform_ = head[11];
        }
    }

    void ReadQuantisers(std::size_t body) {
        Input& in = *input_;
        while (body > 0) {
            const int kind = in.Byte();
            --body;
            const bool wide = kind >> 4 != 0;
            if ((kind >> 4) > 1 || (kind & 15) > 3 || body < (wide ? 128u : 64u)) {
                Fail(JpegRead::kDamaged);
            }
            auto& table = quantisers_[static_cast<std::size_t>(kind & 15)];
            for (int k = 0; k < 64; ++k) {
                table[Natural(k)] = static_cast<std::uint16_t>(wide ? in.Word() : in.Byte());
            }
            body -= wide ? 128 : 64;
        }
    }

    void ReadHuffman(std::size_t body) {
        Input& in = *input_;
        while (body > 0) {
            if (body < 17) Fail(JpegRead::kDamaged);
            const int kind = in.Byte();
            if ((kind >> 4) > 1 || (kind & 15) > 3) Fail(JpegRead::kDamaged);
            std::array<int, 17> counts{};
            int total = 0;
            for (int l = 1; l <= 16; ++l) total += counts[static_cast<std::size_t>(l)] = in.Byte();
            body -= 17;
            if (total > 256 || body < static_cast<std::size_t>(total)) Fail(JpegRead::kDamaged);
            Huffman& h = (kind >> 4) == 0 ? dc_[static_cast<std::size_t>(kind & 15)]
                                          : ac_[static_cast<std::size_t>(kind & 15)];
            h = Huffman{};
            for (int i = 0; i < total; ++i) {
                h.values[static_cast<std::size_t>(i)] = in.Byte();
                // A DC difference has at most 15 bits.
                if ((kind >> 4) == 0 && h.values[static_cast<std::size_t>(i)] > 15) {
                    Fail(JpegRead::kDamaged);
                }
            }
            body -= static_cast<std::size_t>(total);
            h.Build(counts);
        }
    }

    void ReadFrame(int marker, std::size_t body, bool first) {
        Input& in = *input_;
        // Lossless, hierarchical and arithmetic-coded frames are not drawn here.
        if (marker != 0xC0 && marker != 0xC1 && marker != 0xC2) Fail(JpegRead::kUnsupported);
        if (body < 6) Fail(JpegRead::kDamaged);
        const int precision = in.Byte();
        const int height = in.Word();
        const int width = in.Word();
        const int count = in.Byte();
        if (precision != 8) Fail(JpegRead::kUnsupported);
        if (height == 0 || width == 0)
            Fail(height == 0 ? JpegRead::kUnsupported : JpegRead::kDamaged);
        if (count != 1 && count != 3 && count != 4) Fail(JpegRead::kUnsupported);
        if (body != 6 + 3 * static_cast<std::size_t>(count)) Fail(JpegRead::kDamaged);
        Frame frame;
        frame.width = static_cast<std::uint32_t>(width);
        frame.height = static_cast<std::uint32_t>(height);
        frame.progressive = marker == 0xC2;
        for (int c = 0; c < count; ++c) {
            Component k;
            k.id = in.Byte();
            const int sampling = in.Byte();
            k.h = sampling >> 4;
            k.v = sampling & 15;
            k.table = in.Byte();
            if (k.h < 1 || k.h > 4 || k.v < 1 || k.v > 4 || k.table > 3) Fail(JpegRead::kDamaged);
            frame.hMax = std::max(frame.hMax, k.h);
            frame.vMax = std::max(frame.vMax, k.v);
            frame.components.push_back(k);
        }
        for (Component& k : frame.components) {
            // Upsampling by a fraction is not done by the browser either.
            if (frame.hMax % k.h != 0 || frame.vMax % k.v != 0) Fail(JpegRead::kUnsupported);
        }
        frame.mcusWide = DividedUp(frame.width, 8 * static_cast<std::size_t>(frame.hMax));
        frame.mcusHigh = DividedUp(frame.height, 8 * static_cast<std::size_t>(frame.vMax));
        for (Component& k : frame.components) {
            k.blocksWide = frame.mcusWide * static_cast<std::size_t>(k.h);
            k.blocksHigh = frame.mcusHigh * static_cast<std::size_t>(k.v);
            k.sampleWidth = DividedUp(frame.width * static_cast<std::size_t>(k.h),
                                      static_cast<std::size_t>(frame.hMax));
            k.sampleHeight = DividedUp(frame.height * static_cast<std::size_t>(k.v),
                                       static_cast<std::size_t>(frame.vMax));
        }
        frame.colours = ColoursOf(frame);
        if (!first) {
            // Each pass reads the same frame; its latched tables stay.
            return;
        }
        frame_ = std::move(frame);
        if (!sink_.Start({frame_.width, frame_.height, frame_.progressive})) {
            Fail(JpegRead::kStopped);
        }
    }

    Colours ColoursOf(const Frame& frame) const {
        const auto& k = frame.components;
        if (k.size() == 1) return Colours::kGrey;
        if (k.size() == 3) {
            if (sawJfif_) return Colours::kYCbCr;
            if (sawAdobe_) return adobeTransform_ == 0 ? Colours::kRgb : Colours::kYCbCr;
            if (k[0].id == 'R' && k[1].id == 'G' && k[2].id == 'B') return Colours::kRgb;
            return Colours::kYCbCr;
        }
        return sawAdobe_ && adobeTransform_ == 2 ? Colours::kYcck : Colours::kCmyk;
    }

    // Reads a scan's header and decodes its data, but for the first read of
    // a picture of several scans, which only learns their shape.
    void ReadScan(std::size_t body, bool first) {
        Input& in = *input_;
        if (body < 1) Fail(JpegRead::kDamaged);
        const int count = in.Byte();
        if (count < 1 || count > 4 || body != 4 + 2 * static_cast<std::size_t>(count)) {
            Fail(JpegRead::kDamaged);
        }
        Scan scan;
        for (int i = 0; i < count; ++i) {
            const int id = in.Byte();
            const int tables = in.Byte();
            std::size_t c = 0;
            while (c < frame_.components.size() && frame_.components[c].id != id) ++c;
            if (c == frame_.components.size() ||
                std::find(scan.components.begin(), scan.components.end(), c) !=
                    scan.components.end()) {
                Fail(JpegRead::kDamaged);
            }
            Component& k = frame_.components[c];
            k.dcTable = tables >> 4 & 3;
            k.acTable = tables & 3;
            if (!k.quantisersLatched) {
                k.quantisers = quantisers_[static_cast<std::size_t>(k.table)];
                k.quantisersLatched = true;
            }
            scan.components.push_back(c);
        }
        scan.start = in.Byte();
        scan.end = in.Byte();
        const int approximation = in.Byte();
        scan.high = approximation >> 4;
        scan.low = approximation & 15;
        if (!frame_.progressive) {
            scan.kind = ScanKind::kSequential;
        } else {
            const bool dc = scan.start == 0;
            if (dc ? scan.end != 0 : (scan.end < scan.start || scan.end > 63 || count != 1)) {
                Fail(JpegRead::kDamaged);
            }
            if (scan.low > 13) Fail(JpegRead::kDamaged);
            scan.kind = dc ? (scan.high == 0 ? ScanKind::kDcFirst : ScanKind::kDcRefine)
                           : (scan.high == 0 ? ScanKind::kAcFirst : ScanKind::kAcRefine);
        }
        for (const std::size_t c : scan.components) {
            const Component& k = frame_.components[c];
            const bool needsDc =
                scan.kind == ScanKind::kSequential || scan.kind == ScanKind::kDcFirst;
            const bool needsAc = scan.kind == ScanKind::kSequential ||
                                 scan.kind == ScanKind::kAcFirst ||
                                 scan.kind == ScanKind::kAcRefine;
            if ((needsDc && !dc_[static_cast<std::size_t>(k.dcTable)].defined) ||
                (needsAc && !ac_[static_cast<std::size_t>(k.acTable)].defined)) {
                Fail(JpegRead::kDamaged);
            }
        }
        if (first) {
            streaming_ = !frame_.progressive && scan.components.size() == frame_.components.size();
            coefficients_.Shape(frame_, frame_.progressive);
            Prepare();
            if (!streaming_) return;
            coefficients_.Window(0, 1);
        }
        DecodeScan(scan);
    }

    void Restart() {
        data_->Restart();
        for (Component& k : frame_.components) k.prediction = 0;
        endOfBands_ = 0;
    }

    template <typename Block>
    void DecodeSequential(Component& k, const Block& block) {
        const int s = data_->Symbol(dc_[static_cast<std::size_t>(k.dcTable)]);
        k.prediction += data_->Received(s);
        block.Set(0, k.prediction);
        const Huffman& ac = ac_[static_cast<std::size_t>(k.acTable)];
        for (int at = 1; at < 64; ++at) {
            const int rs = data_->Symbol(ac);
            const int run = rs >> 4;
            const int size = rs & 15;
            if (size != 0) {
                at += run;
                block.Set(Natural(at), data_->Received(size));
            } else {
                if (run != 15) break;
                at += 15;
            }
        }
    }

    template <typename Block>
    void DecodeDcFirst(Component& k, int low, const Block& block) {
        const int s = data_->Symbol(dc_[static_cast<std::size_t>(k.dcTable)]);
        k.prediction += data_->Received(s);
        block.Set(0, static_cast<int>(static_cast<unsigned>(k.prediction) << low));
    }

    template <typename Block>
    void DecodeAcFirst(const Component& k, const Scan& scan, const Block& block) {
        if (endOfBands_ > 0) {
            --endOfBands_;
            return;
        }
        const Huffman& ac = ac_[static_cast<std::size_t>(k.acTable)];
        for (int at = scan.start; at <= scan.end; ++at) {
            const int rs = data_->Symbol(ac);
            const int run = rs >> 4;
            const int size = rs & 15;
            if (size != 0) {
                at += run;
                const int value = data_->Received(size);
                block.Set(Natural(at), static_cast<int>(static_cast<unsigned>(value) << scan.low));
            } else if (run == 15) {
                at += 15;
            } else {
                endOfBands_ = 1 << run;
                if (run != 0) endOfBands_ += data_->Bits(run);
                --endOfBands_;
                break;
            }
        }
    }

    template <typename Block>
    void Correct(const Block& block, std::size_t at, int plus, int minus) {
        const int value = block.Get(at);
        if (data_->Bits(1) != 0 && (value & plus) == 0)
            block.Set(at, value >= 0 ? value + plus : value + minus);
    }

    template <typename Block>
    void DecodeAcRefine(const Component& k, const Scan& scan, const Block& block) {
        const int plus = 1 << scan.low;
        const int minus = -plus;
        int at = scan.start;
        if (endOfBands_ == 0) {
            const Huffman& ac = ac_[static_cast<std::size_t>(k.acTable)];
            for (; at <= scan.end; ++at) {
                const int rs = data_->Symbol(ac);
                int run = rs >> 4;
                int size = rs & 15;
                if (size != 0) {
                    size = data_->Bits(1) != 0 ? plus : minus;
                } else if (run != 15) {
                    endOfBands_ = 1 << run;
                    if (run != 0) endOfBands_ += data_->Bits(run);
                    break;
                }
                do {
                    const std::size_t place = Natural(at);
                    if (block.Get(place) != 0) {
                        Correct(block, place, plus, minus);
                    } else if (--run < 0) {
                        break;
                    }
                    ++at;
                } while (at <= scan.end);
                if (size != 0) block.Set(Natural(at), size);
            }
        }
        if (endOfBands_ > 0) {
            for (; at <= scan.end; ++at) {
                const std::size_t place = Natural(at);
                if (block.Get(place) != 0) Correct(block, place, plus, minus);
            }
            --endOfBands_;
        }
    }

    template <typename Block>
    void DecodeWith(std::size_t c, const Scan& scan, const Block& block) {
        Component& k = frame_.components[c];
        switch (scan.kind) {
            case ScanKind::kSequential: DecodeSequential(k, block); break;
            case ScanKind::kDcFirst: DecodeDcFirst(k, scan.low, block); break;
            case ScanKind::kDcRefine:
                if (data_->Bits(1) != 0) block.Or(0, 1 << scan.low);
                break;
            case ScanKind::kAcFirst: DecodeAcFirst(k, scan, block); break;
            case ScanKind::kAcRefine: DecodeAcRefine(k, scan, block); break;
        }
    }

    void DecodeBlock(std::size_t c, std::size_t x, std::size_t y, const Scan& scan) {
        if (std::int16_t* kept = coefficients_.Block(c, x, y)) {
            DecodeWith(c, scan, Kept{kept});
            return;
        }
        const bool ac = scan.kind == ScanKind::kAcFirst || scan.kind == ScanKind::kAcRefine;
        std::uint64_t* bits = ac ? coefficients_.Bits(c, x, y) : nullptr;
        if (bits) {
            DecodeWith(c, scan, Marked{bits});
        } else {
            DecodeWith(c, scan, Dropped{});
        }
    }

    // One MCU's blocks; none once the data has run out in this interval.
    void Mcu(std::size_t& sinceRestart, const auto& blocks) {
        if (restartInterval_ > 0 && sinceRestart == static_cast<std::size_t>(restartInterval_)) {
            Restart();
            sinceRestart = 0;
        }
        ++sinceRestart;
        if (!data_->Starved()) blocks();
    }

    void DecodeScan(const Scan& scan) {
        data_->Align();
        data_->Feed();
        endOfBands_ = 0;
        for (Component& k : frame_.components) k.prediction = 0;
        std::size_t sinceRestart = 0;
        if (scan.components.size() > 1) {
            for (std::size_t my = 0; my < frame_.mcusHigh; ++my) {
                for (std::size_t mx = 0; mx < frame_.mcusWide; ++mx) {
                    Mcu(sinceRestart, [&] {
                        for (const std::size_t c : scan.components) {
                            const Component& k = frame_.components[c];
                            const auto h = static_cast<std::size_t>(k.h);
                            const auto v = static_cast<std::size_t>(k.v);
                            for (std::size_t y = 0; y < v; ++y) {
                                for (std::size_t x = 0; x < h; ++x) {
                                    DecodeBlock(c, mx * h + x, my * v + y, scan);
                                }
                            }
                        }
                    });
                }
                if (streaming_ && !Streamed(my)) return;
                if (!streaming_ && !sink_.GoOn()) Fail(JpegRead::kStopped);
                if (!streaming_ && Spent()) return;
            }
        } else {
            const std::size_t c = scan.components[0];
            const Component& k = frame_.components[c];
            const std::size_t wide = DividedUp(k.sampleWidth, 8);
            const std::size_t high = DividedUp(k.sampleHeight, 8);
            const auto v = static_cast<std::size_t>(k.v);
            for (std::size_t y = 0; y < high; ++y) {
                for (std::size_t x = 0; x < wide; ++x) {
                    Mcu(sinceRestart, [&] { DecodeBlock(c, x, y, scan); });
                }
                const bool rowDone = (y + 1) % v == 0 || y + 1 == high;
                if (streaming_ && rowDone && !Streamed(y / v)) return;
                if (!streaming_ && rowDone && !sink_.GoOn()) Fail(JpegRead::kStopped);
                if (!streaming_ && Spent()) return;
            }
        }
        data_->Align();
    }

    // Nothing more of the scan can come: its data ran short, and no restart
    // marker follows to feed it again.
    bool Spent() const { return data_->Starved() && restartInterval_ == 0; }

    // A sequential MCU row decoded: the one above it is drawn. False stops.
    bool Streamed(std::size_t row) {
        const std::size_t band = frame_.BandRows();
        if (data_->RanOut()) {
            // Chromium draws whole bands, less the rows the last one's
            // colours take from the band that did not come.
            const std::size_t lag = frame_.vMax > 1 ? 2 : 0;
            const std::size_t whole = row * band;
            const auto drawn = static_cast<std::uint32_t>(
                std::min<std::size_t>(whole > lag ? whole - lag : 0, frame_.height));
            if (row > 0 && !Emit(row - 1, drawn)) Fail(JpegRead::kStopped);
            for (std::size_t r = row; r < frame_.mcusHigh; ++r) {
                if (!Emit(r, 0)) Fail(JpegRead::kStopped);
            }
            streamed_ = {JpegRead::kCut, drawn};
            return false;
        }
        if (!Draw(row)) Fail(JpegRead::kStopped);
        if (row > 0 && !Emit(row - 1, frame_.height)) Fail(JpegRead::kStopped);
        if (row + 1 == frame_.mcusHigh) {
            if (!Emit(row, frame_.height)) Fail(JpegRead::kStopped);
            streamed_ = {input_->Ended() ? JpegRead::kCut : JpegRead::kDone, frame_.height};
            return true;
        }
        coefficients_.Window(row + 1, row + 2);
        return true;
    }

    void Prepare() { bands_.Prepare(frame_); }
    bool Draw(std::size_t row) {
        bands_.Draw(row, coefficients_);
        return true;
    }
    bool Emit(std::size_t row, std::uint32_t drawn) { return bands_.Emit(row, drawn, sink_); }

    const ByteReader& read_;
    const Rewind& rewind_;
    JpegRowSink& sink_;
    std::size_t budget_;
    std::optional<Input> input_;
    std::array<Huffman, 4> dc_{};
    std::array<Huffman, 4> ac_{};
    std::array<std::array<std::uint16_t, 64>, 4> quantisers_{};
    int restartInterval_ = 0;
    bool sawJfif_ = false;
    bool sawAdobe_ = false;
    int adobeTransform_ = -1;
    Frame frame_;
    bool streaming_ = false;
    JpegRows streamed_;
    Coefficients coefficients_;
    JpegBands bands_;
    std::optional<JpegBits> data_;
    int endOfBands_ = 0;
};

}  // namespace

JpegRows ReadJpegRows(const ByteReader& read, const Rewind& rewind, JpegRowSink& sink,
                      std::size_t coefficientBytes) {
    Decoder decoder(read, rewind, sink, coefficientBytes);
    return decoder.Run();
}

}  // namespace tintframe::image
