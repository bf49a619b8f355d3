// Writes baseline JPEGs with restart intervals, which ImageMagick does not
// make, of a PNG picture: YCbCr 4:2:0 with a restart after every MCU and
// after every 7, and grey after every 3. A plain encoder: a direct DCT, one
// quantiser table, Huffman tables of fixed-length codes.
//
//   restart_jpegs SOURCE.png FOLDER
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "image/png_rows.h"

namespace {

using tintframe::image::PngHeader;

struct Picture {
    std::size_t width = 0;
    std::size_t height = 0;
    std::vector<std::uint8_t> rgb;
};

class Collect final : public tintframe::image::PngRowSink {
public:
    explicit Collect(Picture& picture) : picture_(picture) {}
    bool Start(const PngHeader& header) override {
        picture_.width = header.width;
        picture_.height = header.height;
        picture_.rgb.assign(picture_.width * picture_.height * 3, 0);
        return true;
    }
    bool Row(std::uint32_t y, std::uint32_t x0, std::uint32_t step,
             std::span<const std::uint8_t> bgra) override {
        for (std::size_t i = 0; i * 4 < bgra.size(); ++i) {
            std::uint8_t* to = &picture_.rgb[(y * picture_.width + x0 + i * step) * 3];
            to[0] = bgra[i * 4 + 2];
            to[1] = bgra[i * 4 + 1];
            to[2] = bgra[i * 4];
        }
        return true;
    }

private:
    Picture& picture_;
};

constexpr int kNatural[64] = {0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,
                              12, 19, 26, 33, 40, 48, 41, 34, 27, 20, 13, 6,  7,  14, 21, 28,
                              35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23, 30, 37, 44, 51,
                              58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63};

// A plane of samples, its edges repeated out to whole MCUs.
struct Plane {
    std::size_t width = 0;
    std::size_t height = 0;
    std::vector<double> samples;
    double At(std::size_t x, std::size_t y) const {
        return samples[std::min(y, height - 1) * width + std::min(x, width - 1)];
    }
};

class Writer {
public:
    void Byte(int b) { bytes.push_back(static_cast<std::uint8_t>(b)); }
    void Word(int w) {
        Byte(w >> 8);
        Byte(w & 0xFF);
    }
    void Bits(unsigned value, int count) {
        for (int i = count - 1; i >= 0; --i) {
            current_ = current_ << 1 | (value >> i & 1);
            if (++filled_ == 8) Flush();
        }
    }
    void Pad() {
        while (filled_ != 0) Bits(1, 1);
    }
    std::vector<std::uint8_t> bytes;

private:
    void Flush() {
        Byte(static_cast<int>(current_));
        if (current_ == 0xFF) Byte(0);
        current_ = 0;
        filled_ = 0;
    }
    unsigned current_ = 0;
    int filled_ = 0;
};

int Category(int v) {
    int n = 0;
    for (int a = std::abs(v); a > 0; a >>= 1) ++n;
    return n;
}

void Put(Writer& out, int v, int n) {
    if (n > 0) out.Bits(static_cast<unsigned>(v > 0 ? v : v + (1 << n) - 1), n);
}

// AC symbols in code order: end of block, sixteen zeros, then every run and size.
int AcCode(int symbol) {
    if (symbol == 0x00) return 0;
    if (symbol == 0xF0) return 1;
    return 2 + (symbol >> 4) * 10 + (symbol & 15) - 1;
}

void Encode(const Picture& picture, bool grey, int restart, const std::string& path) {
    const int h = grey ? 1 : 2;
    const std::size_t mcu = 8 * static_cast<std::size_t>(h);
    const std::size_t mcusWide = (picture.width + mcu - 1) / mcu;
    const std::size_t mcusHigh = (picture.height + mcu - 1) / mcu;
    std::vector<Plane> planes(grey ? 1 : 3);
    for (std::size_t c = 0; c < planes.size(); ++c) {
        planes[c].width = picture.width;
        planes[c].height = picture.height;
        planes[c].samples.resize(picture.width * picture.height);
    }
    for (std::size_t i = 0; i < picture.width * picture.height; ++i) {
        const double r = picture.rgb[i * 3];
        const double g = picture.rgb[i * 3 + 1];
        const double b = picture.rgb[i * 3 + 2];
        const double y = 0.299 * r + 0.587 * g + 0.114 * b;
        planes[0].samples[i] = y;
        if (!grey) {
            planes[1].samples[i] = 128 - 0.168736 * r - 0.331264 * g + 0.5 * b;
            planes[2].samples[i] = 128 + 0.5 * r - 0.418688 * g - 0.081312 * b;
        }
    }
    if (!grey) {
        for (std::size_t c = 1; c < 3; ++c) {
            Plane half;
            half.width = (picture.width + 1) / 2;
            half.height = (picture.height + 1) / 2;
            for (std::size_t y = 0; y < half.height; ++y) {
                for (std::size_t x = 0; x < half.width; ++x) {
                    const Plane& p = planes[c];
                    half.samples.push_back((p.At(2 * x, 2 * y) + p.At(2 * x + 1, 2 * y) +
                                            p.At(2 * x, 2 * y + 1) + p.At(2 * x + 1, 2 * y + 1)) /
                                           4);
                }
            }
            planes[c] = std::move(half);
        }
    }
    int quantiser[64];
    for (int k = 0; k < 64; ++k) quantiser[k] = 4 + k / 3;

    Writer out;
    out.Byte(0xFF);
    out.Byte(0xD8);
    const std::uint8_t jfif[] = {'J', 'F', 'I', 'F', 0, 1, 1, 0, 0, 1, 0, 1, 0, 0};
    out.Byte(0xFF);
    out.Byte(0xE0);
    out.Word(2 + sizeof jfif);
    for (const std::uint8_t b : jfif) out.Byte(b);
    out.Byte(0xFF);
    out.Byte(0xDB);
    out.Word(2 + 65);
    out.Byte(0);
    for (int k = 0; k < 64; ++k) out.Byte(quantiser[k]);
    const int count = static_cast<int>(planes.size());
    out.Byte(0xFF);
    out.Byte(0xC0);
    out.Word(8 + 3 * count);
    out.Byte(8);
    out.Word(static_cast<int>(picture.height));
    out.Word(static_cast<int>(picture.width));
    out.Byte(count);
    for (int c = 0; c < count; ++c) {
        out.Byte(c + 1);
        out.Byte(c == 0 ? (h << 4 | h) : 0x11);
        out.Byte(0);
    }
    // DC: twelve sizes in 4 bits each; AC: its 162 symbols in 8 bits each.
    out.Byte(0xFF);
    out.Byte(0xC4);
    out.Word(2 + 17 + 12 + 17 + 162);
    out.Byte(0x00);
    for (int l = 1; l <= 16; ++l) out.Byte(l == 4 ? 12 : 0);
    for (int s = 0; s < 12; ++s) out.Byte(s);
    out.Byte(0x10);
    for (int l = 1; l <= 16; ++l) out.Byte(l == 8 ? 162 : 0);
    out.Byte(0x00);
    out.Byte(0xF0);
    for (int run = 0; run < 16; ++run) {
        for (int size = 1; size <= 10; ++size) out.Byte(run << 4 | size);
    }
    out.Byte(0xFF);
    out.Byte(0xDD);
    out.Word(4);
    out.Word(restart);
    out.Byte(0xFF);
    out.Byte(0xDA);
    out.Word(6 + 2 * count);
    out.Byte(count);
    for (int c = 0; c < count; ++c) {
        out.Byte(c + 1);
        out.Byte(0x00);
    }
    out.Byte(0);
    out.Byte(63);
    out.Byte(0);

    std::vector<int> predictions(planes.size(), 0);
    const auto block = [&](std::size_t c, std::size_t bx, std::size_t by) {
        double f[64];
        for (int v = 0; v < 8; ++v) {
            for (int u = 0; u < 8; ++u) {
                double sum = 0;
                for (int y = 0; y < 8; ++y) {
                    for (int x = 0; x < 8; ++x) {
                        sum += (planes[c].At(bx * 8 + static_cast<std::size_t>(x),
                                             by * 8 + static_cast<std::size_t>(y)) -
                                128) *
                               std::cos((2 * x + 1) * u * std::numbers::pi / 16) *
                               std::cos((2 * y + 1) * v * std::numbers::pi / 16);
                    }
                }
                const double cu = u == 0 ? std::sqrt(0.5) : 1;
                const double cv = v == 0 ? std::sqrt(0.5) : 1;
                f[v * 8 + u] = sum * cu * cv / 4;
            }
        }
        int zz[64];
        for (int k = 0; k < 64; ++k) {
            zz[k] = static_cast<int>(std::lround(f[kNatural[k]] / quantiser[k]));
        }
        const int diff = zz[0] - predictions[c];
        predictions[c] = zz[0];
        out.Bits(static_cast<unsigned>(Category(diff)), 4);
        Put(out, diff, Category(diff));
        int run = 0;
        for (int k = 1; k < 64; ++k) {
            if (zz[k] == 0) {
                ++run;
                continue;
            }
            for (; run >= 16; run -= 16) out.Bits(static_cast<unsigned>(AcCode(0xF0)), 8);
            const int n = Category(zz[k]);
            out.Bits(static_cast<unsigned>(AcCode(run << 4 | n)), 8);
            Put(out, zz[k], n);
            run = 0;
        }
        if (run > 0) out.Bits(static_cast<unsigned>(AcCode(0)), 8);
    };
    int done = 0;
    int marker = 0;
    for (std::size_t my = 0; my < mcusHigh; ++my) {
        for (std::size_t mx = 0; mx < mcusWide; ++mx) {
            if (done > 0 && done % restart == 0) {
                out.Pad();
                out.Byte(0xFF);
                out.Byte(0xD0 + marker);
                marker = (marker + 1) % 8;
                std::fill(predictions.begin(), predictions.end(), 0);
            }
            for (std::size_t y = 0; y < static_cast<std::size_t>(h); ++y) {
                for (std::size_t x = 0; x < static_cast<std::size_t>(h); ++x) {
                    block(0, mx * static_cast<std::size_t>(h) + x,
                          my * static_cast<std::size_t>(h) + y);
                }
            }
            for (std::size_t c = 1; c < planes.size(); ++c) block(c, mx, my);
            ++done;
        }
    }
    out.Pad();
    out.Byte(0xFF);
    out.Byte(0xD9);
    std::FILE* file = std::fopen(path.c_str(), "wb");
    std::fwrite(out.bytes.data(), 1, out.bytes.size(), file);
    std::fclose(file);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    std::FILE* file = std::fopen(argv[1], "rb");
    if (!file) return 2;
    Picture picture;
    Collect collect(picture);
    const auto read = tintframe::image::ReadPngRows(
        [&](std::span<std::uint8_t> out) { return std::fread(out.data(), 1, out.size(), file); },
        collect);
    std::fclose(file);
    if (read != tintframe::image::PngRead::kDone) return 1;
    const std::string folder = argv[2];
    Encode(picture, false, 1, folder + "/restart-420-every-mcu.jpg");
    Encode(picture, false, 7, folder + "/restart-420-every-7.jpg");
    Encode(picture, true, 3, folder + "/restart-grey-every-3.jpg");
    return 0;
}
