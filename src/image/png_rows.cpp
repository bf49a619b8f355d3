#include "image/png_rows.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

namespace tintframe::image {
namespace {

constexpr std::array<std::uint8_t, 8> kSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// A chunk type as its four letters read big-endian.
constexpr std::uint32_t Type(const char (&name)[5]) {
    return std::uint32_t{static_cast<std::uint8_t>(name[0])} << 24 |
           std::uint32_t{static_cast<std::uint8_t>(name[1])} << 16 |
           std::uint32_t{static_cast<std::uint8_t>(name[2])} << 8 |
           std::uint32_t{static_cast<std::uint8_t>(name[3])};
}

std::uint32_t BigEndian32(const std::uint8_t* bytes) {
    return std::uint32_t{bytes[0]} << 24 | std::uint32_t{bytes[1]} << 16 |
           std::uint32_t{bytes[2]} << 8 | bytes[3];
}

// What is wrong with the file; caught at the top.
struct Damaged {};
struct Stopped {};
// Counting a still image's frames needs no more of it.
struct Counted {};

// The file, read through a buffer.
class Input {
public:
    explicit Input(const ByteReader& read) : read_(read), buffer_(1 << 16) {}

    // Up to `size` bytes, fewer only at the end of the file.
    std::span<const std::uint8_t> Take(std::size_t size) {
        if (at_ == end_) {
            at_ = 0;
            end_ = read_(buffer_);
        }
        const std::size_t given = std::min(size, end_ - at_);
        const std::span<const std::uint8_t> bytes(buffer_.data() + at_, given);
        at_ += given;
        return bytes;
    }
    // Exactly `size` bytes into `out`; damaged if the file ends first.
    void Read(std::uint8_t* out, std::size_t size) {
        while (size > 0) {
            const std::span<const std::uint8_t> bytes = Take(size);
            if (bytes.empty()) throw Damaged{};
            std::memcpy(out, bytes.data(), bytes.size());
            out += bytes.size();
            size -= bytes.size();
        }
    }

private:
    const ByteReader& read_;
    std::vector<std::uint8_t> buffer_;
    std::size_t at_ = 0;
    std::size_t end_ = 0;
};

struct Colour {
    std::uint8_t red = 0, green = 0, blue = 0, alpha = 255;
};

// The seven passes of Adam7: first column and row, then the steps.
struct Pass {
    std::uint32_t x0, y0, dx, dy;
};
constexpr std::array<Pass, 7> kAdam7 = {{{0, 0, 8, 8},
                                         {4, 0, 8, 8},
                                         {0, 4, 4, 8},
                                         {2, 0, 4, 4},
                                         {0, 2, 2, 4},
                                         {1, 0, 2, 2},
                                         {0, 1, 1, 2}}};
constexpr Pass kWhole = {0, 0, 1, 1};

std::uint32_t PassSide(std::uint32_t side, std::uint32_t start, std::uint32_t step) {
    return side <= start ? 0 : (side - start + step - 1) / step;
}

class Decoder {
public:
    Decoder(const ByteReader& read, PngRowSink& sink, std::uint32_t mostFrames, bool counting)
        : input_(read), sink_(sink), mostFrames_(mostFrames), counting_(counting) {}
    ~Decoder() {
        if (inflating_) inflateEnd(&stream_);
    }

    PngRead Run() {
        std::array<std::uint8_t, 8> signature{};
        std::size_t have = 0;
        while (have < signature.size()) {
            const std::span<const std::uint8_t> bytes = input_.Take(signature.size() - have);
            if (bytes.empty()) break;
            std::copy(bytes.begin(), bytes.end(),
                      signature.begin() + static_cast<std::ptrdiff_t>(have));
            have += bytes.size();
        }
        if (signature != kSignature) return PngRead::kNotPng;
        try {
            ReadChunks();
        } catch (const Damaged&) {
            return PngRead::kDamaged;
        } catch (const Stopped&) {
            return PngRead::kStopped;
        } catch (const Counted&) {
            return PngRead::kDone;
        }
        return PngRead::kDone;
    }

    void AskToGoOn(const std::function<bool()>& goOn) { goOn_ = goOn; }
    bool Animated() const { return header_.animated; }
    std::uint32_t FramesDone() const { return framesDone_; }

private:
    void ReadChunks() {
        bool headerSeen = false;
        for (;;) {
            std::array<std::uint8_t, 8> head{};
            input_.Read(head.data(), head.size());
            const std::uint32_t length = BigEndian32(head.data());
            const std::uint32_t type = BigEndian32(head.data() + 4);
            if (length > 0x7FFFFFFFu) throw Damaged{};
            if (!headerSeen && type != Type("IHDR")) throw Damaged{};
            const std::uint32_t crc = crc32(0, head.data() + 4, 4);
            if (type == Type("IDAT")) {
                ImageData(length, crc);
                if (ImageComplete()) return;
                continue;
            }
            if (type == Type("fdAT") && header_.animated && started_) {
                FrameData(length, crc);
                if (ImageComplete()) return;
                continue;
            }
            if (type == Type("IEND")) throw Damaged{};  // before the last row
            // A chunk read whole: the header, the palette, transparency, the
            // animation's; the rest is passed over, unknown critical chunks
            // excepted.
            const bool critical = (type >> 29 & 1) == 0;
            const bool wanted = type == Type("IHDR") || type == Type("PLTE") ||
                                type == Type("tRNS") || type == Type("acTL") ||
                                type == Type("fcTL");
            if (!wanted) {
                if (critical) throw Damaged{};
                Skip(std::uint64_t{length} + 4);
                continue;
            }
            if (length > 1024) throw Damaged{};
            std::vector<std::uint8_t> data(length);
            input_.Read(data.data(), data.size());
            CheckCrc(crc32(crc, data.data(), static_cast<uInt>(data.size())));
            if (type == Type("IHDR")) {
                if (headerSeen) throw Damaged{};
                headerSeen = true;
                Header(data);
            } else if (type == Type("fcTL")) {
                if (header_.animated) FrameControl(data);
            } else if (started_) {
                continue;  // after the image data began, too late to count
            } else if (type == Type("PLTE")) {
                Palette(data);
            } else if (type == Type("tRNS")) {
                Transparency(data);
            } else if (type == Type("acTL") && data.size() == 8) {
                frameCount_ = BigEndian32(data.data());
                // No frames: a still image.
                header_.animated = frameCount_ > 0;
            }
        }
    }

    // An IDAT chunk: the still image, or the animation's first frame, or a
    // default image the animation leaves out, which is passed over.
    void ImageData(std::uint32_t length, std::uint32_t crc) {
        if (!started_) Begin();
        if (!decoding_) {
            Skip(std::uint64_t{length} + 4);
            return;
        }
        CheckCrc(Inflate(length, crc));
    }

    // An fdAT chunk: a sequence number, then a frame's data.
    void FrameData(std::uint32_t length, std::uint32_t crc) {
        if (length < 4) throw Damaged{};
        std::array<std::uint8_t, 4> sequence{};
        input_.Read(sequence.data(), sequence.size());
        crc = crc32(crc, sequence.data(), 4);
        NextSequence(BigEndian32(sequence.data()));
        if (framePending_) StartFrame();
        if (!decoding_) {
            Skip(std::uint64_t{length});  // data after its frame's last row
            return;
        }
        CheckCrc(Inflate(length - 4, crc));
    }

    void NextSequence(std::uint32_t number) {
        if (number != nextSequence_) throw Damaged{};
        ++nextSequence_;
    }

    // A frame's place and ops (fcTL), checked as the browser checks them.
    void FrameControl(const std::vector<std::uint8_t>& data) {
        if (data.size() != 26) throw Damaged{};
        NextSequence(BigEndian32(data.data()));
        const FrameRect rect{BigEndian32(data.data() + 12), BigEndian32(data.data() + 16),
                             BigEndian32(data.data() + 4), BigEndian32(data.data() + 8)};
        const std::uint8_t dispose = data[24];
        const std::uint8_t blend = data[25];
        if (rect.width == 0 || rect.height == 0 || rect.left > header_.width ||
            rect.width > header_.width - rect.left || rect.top > header_.height ||
            rect.height > header_.height - rect.top || dispose > 2 || blend > 1) {
            throw Damaged{};
        }
        if (framePending_ || decoding_) throw Damaged{};  // the frame before has no data
        if (!started_) {
            // Before the image data: the default image is the first frame.
            if (rect.left != 0 || rect.top != 0 || rect.width != header_.width ||
                rect.height != header_.height) {
                throw Damaged{};
            }
            defaultInAnimation_ = true;
        }
        const std::uint32_t index = framesDone_;
        Disposal disposal = Disposal::kNone;
        if (dispose == 1 || (dispose == 2 && index == 0)) disposal = Disposal::kClearToTransparent;
        if (dispose == 2 && index > 0) disposal = Disposal::kRestorePrevious;
        frame_ = {index, rect, disposal, blend == 1 ? Blend::kOver : Blend::kSource};
        framePending_ = true;
    }

    void StartFrame() {
        framePending_ = false;
        if (!counting_ && !sink_.BeginFrame(frame_)) throw Stopped{};
        StartImage(frame_.rect.width, frame_.rect.height);
    }

    // After image data: whether the read is over.
    bool ImageComplete() {
        if (!decoding_ || !done_) return false;
        decoding_ = false;
        if (!header_.animated) return true;
        if (!counting_ && !sink_.EndFrame()) throw Stopped{};
        ++framesDone_;
        return framesDone_ >= frameCount_ || framesDone_ >= mostFrames_;
    }

    void Skip(std::uint64_t size) {
        while (size > 0) {
            const std::span<const std::uint8_t> bytes =
                input_.Take(static_cast<std::size_t>(std::min<std::uint64_t>(size, 1 << 16)));
            if (bytes.empty()) throw Damaged{};
            size -= bytes.size();
        }
    }

    void CheckCrc(std::uint32_t crc) {
        std::array<std::uint8_t, 4> stored{};
        input_.Read(stored.data(), stored.size());
        if (BigEndian32(stored.data()) != crc) throw Damaged{};
    }

    void Header(const std::vector<std::uint8_t>& data) {
        if (data.size() != 13) throw Damaged{};
        header_.width = BigEndian32(data.data());
        header_.height = BigEndian32(data.data() + 4);
        depth_ = data[8];
        colourType_ = data[9];
        if (header_.width == 0 || header_.height == 0 || header_.width > 0x7FFFFFFFu ||
            header_.height > 0x7FFFFFFFu || data[10] != 0 || data[11] != 0 || data[12] > 1) {
            throw Damaged{};
        }
        header_.interlaced = data[12] == 1;
        int channels = 0;
        bool depthAllowed = false;
        switch (colourType_) {
            case 0:
                channels = 1;
                depthAllowed =
                    depth_ == 1 || depth_ == 2 || depth_ == 4 || depth_ == 8 || depth_ == 16;
                break;
            case 2: channels = 3; break;
            case 3:
                channels = 1;
                depthAllowed = depth_ == 1 || depth_ == 2 || depth_ == 4 || depth_ == 8;
                break;
            case 4: channels = 2; break;
            case 6: channels = 4; break;
            default: throw Damaged{};
        }
        if (colourType_ == 2 || colourType_ == 4 || colourType_ == 6) {
            depthAllowed = depth_ == 8 || depth_ == 16;
        }
        if (!depthAllowed) throw Damaged{};
        bitsPerPixel_ = static_cast<std::uint32_t>(channels) * depth_;
    }

    void Palette(const std::vector<std::uint8_t>& data) {
        if (data.empty() || data.size() % 3 != 0 || data.size() > 256 * 3) throw Damaged{};
        palette_.assign(data.size() / 3, Colour{});
        for (std::size_t i = 0; i < palette_.size(); ++i) {
            palette_[i] = {data[3 * i], data[3 * i + 1], data[3 * i + 2], 255};
        }
        for (std::size_t i = 0; i < paletteAlpha_.size() && i < palette_.size(); ++i) {
            palette_[i].alpha = paletteAlpha_[i];
        }
    }

    void Transparency(const std::vector<std::uint8_t>& data) {
        if (colourType_ == 3) {
            paletteAlpha_ = data;
            for (std::size_t i = 0; i < data.size() && i < palette_.size(); ++i) {
                palette_[i].alpha = data[i];
            }
        } else if (colourType_ == 0 && data.size() == 2) {
            transparentGrey_ = static_cast<std::uint32_t>(data[0] << 8 | data[1]);
        } else if (colourType_ == 2 && data.size() == 6) {
            transparentRgb_ = {static_cast<std::uint32_t>(data[0] << 8 | data[1]),
                               static_cast<std::uint32_t>(data[2] << 8 | data[3]),
                               static_cast<std::uint32_t>(data[4] << 8 | data[5])};
        }
    }

    void Begin() {
        if (colourType_ == 3 && palette_.empty()) throw Damaged{};
        started_ = true;
        if (counting_ && !header_.animated) throw Counted{};
        if (!counting_ && !sink_.Start(header_)) throw Stopped{};
        if (!header_.animated) {
            StartImage(header_.width, header_.height);
        } else if (defaultInAnimation_) {
            StartFrame();
        }
    }

    void StartImage(std::uint32_t width, std::uint32_t height) {
        if (!inflating_) {
            if (inflateInit(&stream_) != Z_OK) throw Damaged{};
            inflating_ = true;
        } else if (inflateReset(&stream_) != Z_OK) {
            throw Damaged{};
        }
        imageWidth_ = width;
        imageHeight_ = height;
        streamEnded_ = false;
        done_ = false;
        decoding_ = true;
        pass_ = header_.interlaced ? 0 : -1;
        StartPass();
    }

    const Pass& CurrentPass() const { return pass_ < 0 ? kWhole : kAdam7[pass_]; }

    // Sets up the rows of the pass, skipping passes without pixels.
    void StartPass() {
        for (;;) {
            const Pass& pass = CurrentPass();
            passWidth_ = PassSide(imageWidth_, pass.x0, pass.dx);
            passRows_ = PassSide(imageHeight_, pass.y0, pass.dy);
            row_ = 0;
            if (passWidth_ > 0 && passRows_ > 0) break;
            if (pass_ < 0 || ++pass_ == static_cast<int>(kAdam7.size())) {
                done_ = true;
                return;
            }
        }
        const std::uint64_t rowBytes = (std::uint64_t{passWidth_} * bitsPerPixel_ + 7) / 8;
        if (rowBytes > (std::uint64_t{1} << 34)) throw Damaged{};
        line_.assign(static_cast<std::size_t>(rowBytes) + 1, 0);
        prior_.assign(line_.size(), 0);
        out_.resize(std::size_t{passWidth_} * 4);
        filled_ = 0;
    }

    // Inflates `length` bytes of image data; returns the CRC so far.
    std::uint32_t Inflate(std::uint32_t length, std::uint32_t crc) {
        while (length > 0) {
            const std::span<const std::uint8_t> bytes = input_.Take(length);
            if (bytes.empty()) throw Damaged{};
            length -= static_cast<std::uint32_t>(bytes.size());
            crc = crc32(crc, bytes.data(), static_cast<uInt>(bytes.size()));
            stream_.next_in = const_cast<Bytef*>(bytes.data());
            stream_.avail_in = static_cast<uInt>(bytes.size());
            while (stream_.avail_in > 0 && !done_ && !streamEnded_) {
                const std::size_t room = line_.size() - filled_;
                stream_.next_out = line_.data() + filled_;
                stream_.avail_out = static_cast<uInt>(std::min<std::size_t>(room, 1u << 30));
                const uInt before = stream_.avail_in;
                const int status = inflate(&stream_, Z_NO_FLUSH);
                filled_ = static_cast<std::size_t>(stream_.next_out - line_.data());
                if (status == Z_STREAM_END) {
                    streamEnded_ = true;
                } else if (status != Z_OK &&
                           !(status == Z_BUF_ERROR && stream_.avail_in < before)) {
                    throw Damaged{};
                }
                if (filled_ == line_.size()) LineDone();
            }
            if (streamEnded_ && !done_) throw Damaged{};
        }
        return crc;
    }

    void LineDone() {
        Unfilter();
        const Pass& pass = CurrentPass();
        if (!counting_) {
            Convert();
            if (!sink_.Row(pass.y0 + row_ * pass.dy, pass.x0, pass.dx, out_)) throw Stopped{};
        } else if (goOn_ && !goOn_()) {
            throw Stopped{};
        }
        std::swap(line_, prior_);
        filled_ = 0;
        if (++row_ < passRows_) return;
        if (pass_ < 0 || ++pass_ == static_cast<int>(kAdam7.size())) {
            done_ = true;
            return;
        }
        StartPass();
    }

    static std::uint8_t Paeth(int a, int b, int c) {
        const int p = a + b - c;
        const int pa = std::abs(p - a);
        const int pb = std::abs(p - b);
        const int pc = std::abs(p - c);
        if (pa <= pb && pa <= pc) return static_cast<std::uint8_t>(a);
        if (pb <= pc) return static_cast<std::uint8_t>(b);
        return static_cast<std::uint8_t>(c);
    }

    void Unfilter() {
        const std::size_t bpp = std::max<std::size_t>(1, bitsPerPixel_ / 8);
        std::uint8_t* x = line_.data() + 1;
        const std::uint8_t* b = prior_.data() + 1;
        const std::size_t size = line_.size() - 1;
        switch (line_[0]) {
            case 0: break;
            case 1:
                for (std::size_t i = bpp; i < size; ++i)
                    x[i] = static_cast<std::uint8_t>(x[i] + x[i - bpp]);
                break;
            case 2:
                for (std::size_t i = 0; i < size; ++i)
                    x[i] = static_cast<std::uint8_t>(x[i] + b[i]);
                break;
            case 3:
                for (std::size_t i = 0; i < size; ++i) {
                    const int a = i >= bpp ? x[i - bpp] : 0;
                    x[i] = static_cast<std::uint8_t>(x[i] + ((a + b[i]) >> 1));
                }
                break;
            case 4:
                for (std::size_t i = 0; i < size; ++i) {
                    const int a = i >= bpp ? x[i - bpp] : 0;
                    const int c = i >= bpp ? b[i - bpp] : 0;
                    x[i] = static_cast<std::uint8_t>(x[i] + Paeth(a, b[i], c));
                }
                break;
            default: throw Damaged{};
        }
    }

    // The sample of pixel `i` at a depth under 8, 8 or 16 bits.
    std::uint32_t Sample(const std::uint8_t* data, std::size_t i) const {
        switch (depth_) {
            case 16: return std::uint32_t{data[2 * i]} << 8 | data[2 * i + 1];
            case 8: return data[i];
            default: {
                const std::size_t bit = i * depth_;
                const unsigned shift = 8 - depth_ - static_cast<unsigned>(bit % 8);
                return static_cast<std::uint32_t>(data[bit / 8] >> shift & ((1u << depth_) - 1));
            }
        }
    }
    // A sample as 8 bits: the high byte of 16, low depths scaled up.
    std::uint8_t Level(std::uint32_t sample) const {
        switch (depth_) {
            case 16: return static_cast<std::uint8_t>(sample >> 8);
            case 8: return static_cast<std::uint8_t>(sample);
            default: return static_cast<std::uint8_t>(sample * 255 / ((1u << depth_) - 1));
        }
    }

    void Convert() {
        const std::uint8_t* data = line_.data() + 1;
        std::uint8_t* out = out_.data();
        const std::size_t width = passWidth_;
        for (std::size_t i = 0; i < width; ++i, out += 4) {
            Colour c;
            switch (colourType_) {
                case 0: {
                    const std::uint32_t grey = Sample(data, i);
                    const std::uint8_t level = Level(grey);
                    c = {level, level, level,
                         transparentGrey_ == grey ? std::uint8_t{0} : std::uint8_t{255}};
                    break;
                }
                case 2: {
                    const std::uint32_t r = Sample(data, 3 * i);
                    const std::uint32_t g = Sample(data, 3 * i + 1);
                    const std::uint32_t b = Sample(data, 3 * i + 2);
                    const bool clear = transparentRgb_ && (*transparentRgb_)[0] == r &&
                                       (*transparentRgb_)[1] == g && (*transparentRgb_)[2] == b;
                    c = {Level(r), Level(g), Level(b), clear ? std::uint8_t{0} : std::uint8_t{255}};
                    break;
                }
                case 3: {
                    const std::uint32_t index = Sample(data, i);
                    // An index past the palette shows as opaque black.
                    if (index < palette_.size()) c = palette_[index];
                    break;
                }
                case 4: {
                    const std::uint8_t level = Level(Sample(data, 2 * i));
                    c = {level, level, level, Level(Sample(data, 2 * i + 1))};
                    break;
                }
                default:
                    c = {Level(Sample(data, 4 * i)), Level(Sample(data, 4 * i + 1)),
                         Level(Sample(data, 4 * i + 2)), Level(Sample(data, 4 * i + 3))};
                    break;
            }
            out[0] = c.blue;
            out[1] = c.green;
            out[2] = c.red;
            out[3] = c.alpha;
        }
    }

    Input input_;
    PngRowSink& sink_;
    const std::uint32_t mostFrames_;
    const bool counting_;  // frames counted, no pixels given
    std::function<bool()> goOn_;
    PngHeader header_;
    std::uint8_t depth_ = 0;
    std::uint8_t colourType_ = 0;
    std::uint32_t bitsPerPixel_ = 0;
    std::vector<Colour> palette_;
    std::vector<std::uint8_t> paletteAlpha_;
    std::optional<std::uint32_t> transparentGrey_;
    std::optional<std::array<std::uint32_t, 3>> transparentRgb_;

    z_stream stream_{};
    bool inflating_ = false;
    bool started_ = false;
    // The animation: its frame count, whether the default image is its
    // first frame, the frame announced and not yet begun.
    std::uint32_t frameCount_ = 0;
    bool defaultInAnimation_ = false;
    PngFrame frame_;
    bool framePending_ = false;
    std::uint32_t nextSequence_ = 0;
    std::uint32_t framesDone_ = 0;
    // The image being decoded: the still image or a frame.
    bool decoding_ = false;
    std::uint32_t imageWidth_ = 0;
    std::uint32_t imageHeight_ = 0;
    bool streamEnded_ = false;
    bool done_ = false;
    int pass_ = -1;  // the Adam7 pass, or -1 for a whole image
    std::uint32_t passWidth_ = 0;
    std::uint32_t passRows_ = 0;
    std::uint32_t row_ = 0;
    // The filter byte and the row being filled, the row before, and the
    // row converted to BGRA.
    std::vector<std::uint8_t> line_;
    std::vector<std::uint8_t> prior_;
    std::vector<std::uint8_t> out_;
    std::size_t filled_ = 0;
};

}  // namespace

PngRead ReadPngRows(const ByteReader& read, PngRowSink& sink, std::uint32_t mostFrames) {
    return Decoder(read, sink, mostFrames, false).Run();
}

PngFrames CountPngFrames(const ByteReader& read, const std::function<bool()>& goOn) {
    // Never called while counting.
    struct NoPixels final : PngRowSink {
        bool Start(const PngHeader&) override { return true; }
        bool Row(std::uint32_t, std::uint32_t, std::uint32_t,
                 std::span<const std::uint8_t>) override {
            return true;
        }
    } none;
    Decoder decoder(read, none, kEveryFrame, true);
    decoder.AskToGoOn(goOn);
    const PngRead result = decoder.Run();
    PngFrames frames;
    frames.animated = decoder.Animated();
    if (result == PngRead::kNotPng || result == PngRead::kStopped) {
        frames.read = result;
    } else if (!frames.animated) {
        frames.read = result;
        frames.frames = result == PngRead::kDone ? 1 : 0;
    } else {
        frames.frames = decoder.FramesDone();
        frames.read = frames.frames > 0 ? PngRead::kDone : PngRead::kDamaged;
    }
    return frames;
}

}  // namespace tintframe::image
