#include "image/jpeg_pixels.h"

#include <algorithm>
#include <array>

namespace tintframe::image {
namespace {

constexpr int kConstBits = 13;
constexpr int kPass1Bits = 2;
// The factors of the LL&M inverse DCT, as 13-bit fractions.
constexpr std::int64_t k0_298631336 = 2446;
constexpr std::int64_t k0_390180644 = 3196;
constexpr std::int64_t k0_541196100 = 4433;
constexpr std::int64_t k0_765366865 = 6270;
constexpr std::int64_t k0_899976223 = 7373;
constexpr std::int64_t k1_175875602 = 9633;
constexpr std::int64_t k1_501321110 = 12299;
constexpr std::int64_t k1_847759065 = 15137;
constexpr std::int64_t k1_961570560 = 16069;
constexpr std::int64_t k2_053119869 = 16819;
constexpr std::int64_t k2_562915447 = 20995;
constexpr std::int64_t k3_072711026 = 25172;

std::int64_t Descale(std::int64_t x, int n) {
    return (x + (std::int64_t{1} << (n - 1))) >> n;
}

// A sample from the second pass, level-shifted and limited as the browser's
// decoder does: its table wraps values far out of range (only damaged data
// gives them), and so does this.
std::uint8_t Limited(std::int64_t x) {
    const int m = static_cast<int>(x & 1023);
    if (m < 128) return static_cast<std::uint8_t>(m + 128);
    if (m < 512) return 255;
    if (m < 896) return 0;
    return static_cast<std::uint8_t>(m - 896);
}

std::uint8_t Clamped(int x) {
    return static_cast<std::uint8_t>(std::clamp(x, 0, 255));
}

// One dimension of the transform over eight values `step` apart: the even
// and odd halves, each output the sum and difference of a pair.
struct Halves {
    std::array<std::int64_t, 4> even;  // tmp10, tmp11, tmp12, tmp13
    std::array<std::int64_t, 4> odd;   // tmp0, tmp1, tmp2, tmp3
};

Halves Transform(const std::int64_t* in) {
    Halves h{};
    std::int64_t z2 = in[2];
    std::int64_t z3 = in[6];
    std::int64_t z1 = (z2 + z3) * k0_541196100;
    const std::int64_t t2 = z1 + z3 * -k1_847759065;
    const std::int64_t t3 = z1 + z2 * k0_765366865;
    const std::int64_t t0 = (in[0] + in[4]) * (std::int64_t{1} << kConstBits);
    const std::int64_t t1 = (in[0] - in[4]) * (std::int64_t{1} << kConstBits);
    h.even = {t0 + t3, t1 + t2, t1 - t2, t0 - t3};

    std::int64_t o0 = in[7];
    std::int64_t o1 = in[5];
    std::int64_t o2 = in[3];
    std::int64_t o3 = in[1];
    z1 = o0 + o3;
    z2 = o1 + o2;
    z3 = o0 + o2;
    std::int64_t z4 = o1 + o3;
    const std::int64_t z5 = (z3 + z4) * k1_175875602;
    o0 *= k0_298631336;
    o1 *= k2_053119869;
    o2 *= k3_072711026;
    o3 *= k1_501321110;
    z1 *= -k0_899976223;
    z2 *= -k2_562915447;
    z3 = z3 * -k1_961570560 + z5;
    z4 = z4 * -k0_390180644 + z5;
    h.odd = {o0 + z1 + z3, o1 + z2 + z4, o2 + z2 + z3, o3 + z1 + z4};
    return h;
}

// Output k of the eight, 0 to 7, unscaled.
std::int64_t Output(const Halves& h, int k) {
    // 0 = tmp10 + tmp3, 7 = tmp10 - tmp3, 1 = tmp11 + tmp2, 6 = tmp11 - tmp2,
    // 2 = tmp12 + tmp1, 5 = tmp12 - tmp1, 3 = tmp13 + tmp0, 4 = tmp13 - tmp0.
    constexpr std::array<std::size_t, 8> kEven = {0, 1, 2, 3, 3, 2, 1, 0};
    constexpr std::array<std::size_t, 8> kOdd = {3, 2, 1, 0, 0, 1, 2, 3};
    const auto at = static_cast<std::size_t>(k);
    return k < 4 ? h.even[kEven[at]] + h.odd[kOdd[at]] : h.even[kEven[at]] - h.odd[kOdd[at]];
}

struct CbCrTables {
    std::array<int, 256> crR{};
    std::array<int, 256> cbB{};
    std::array<int, 256> crG{};
    std::array<int, 256> cbG{};
};

// 16-bit fractions of the YCbCr to RGB factors, rounded as the browser's
// decoder rounds them.
CbCrTables MakeCbCrTables() {
    constexpr int kScale = 16;
    constexpr int kHalf = 1 << (kScale - 1);
    constexpr int kCrR = 91881;   // 1.40200
    constexpr int kCbB = 116130;  // 1.77200
    constexpr int kCrG = 46802;   // 0.71414
    constexpr int kCbG = 22554;   // 0.34414
    CbCrTables t;
    for (int i = 0; i < 256; ++i) {
        const int x = i - 128;
        t.crR[static_cast<std::size_t>(i)] = (kCrR * x + kHalf) >> kScale;
        t.cbB[static_cast<std::size_t>(i)] = (kCbB * x + kHalf) >> kScale;
        t.crG[static_cast<std::size_t>(i)] = -kCrG * x;
        t.cbG[static_cast<std::size_t>(i)] = -kCbG * x + kHalf;
    }
    return t;
}

const CbCrTables& Tables() {
    static const CbCrTables tables = MakeCbCrTables();
    return tables;
}

struct Rgb {
    int r;
    int g;
    int b;
};

Rgb ToRgb(int y, int cb, int cr) {
    const CbCrTables& t = Tables();
    const auto b = static_cast<std::size_t>(cb);
    const auto r = static_cast<std::size_t>(cr);
    return {y + t.crR[r], y + ((t.cbG[b] + t.crG[r]) >> 16), y + t.cbB[b]};
}

void Put(std::uint8_t* bgra, int r, int g, int b) {
    bgra[0] = Clamped(b);
    bgra[1] = Clamped(g);
    bgra[2] = Clamped(r);
    bgra[3] = 255;
}

}  // namespace

void InverseDct(std::span<const std::int16_t, 64> coefficients,
                std::span<const std::uint16_t, 64> quantisers, std::uint8_t* out,
                std::size_t stride) {
    std::array<std::int64_t, 64> work{};
    std::array<std::int64_t, 8> column{};
    for (int x = 0; x < 8; ++x) {
        bool acZero = true;
        for (int y = 0; y < 8; ++y) {
            const auto at = static_cast<std::size_t>(y * 8 + x);
            column[static_cast<std::size_t>(y)] =
                std::int64_t{coefficients[at]} * std::int64_t{quantisers[at]};
            if (y > 0 && coefficients[at] != 0) acZero = false;
        }
        if (acZero) {
            for (int y = 0; y < 8; ++y) {
                work[static_cast<std::size_t>(y * 8 + x)] = column[0] * (1 << kPass1Bits);
            }
            continue;
        }
        const Halves h = Transform(column.data());
        for (int y = 0; y < 8; ++y) {
            work[static_cast<std::size_t>(y * 8 + x)] =
                Descale(Output(h, y), kConstBits - kPass1Bits);
        }
    }
    for (int y = 0; y < 8; ++y) {
        const std::int64_t* row = &work[static_cast<std::size_t>(y * 8)];
        std::uint8_t* to = out + static_cast<std::size_t>(y) * stride;
        const Halves h = Transform(row);
        for (int x = 0; x < 8; ++x) {
            to[x] = Limited(Descale(Output(h, x), kConstBits + kPass1Bits + 3));
        }
    }
}

void UpsampleRowH2V1(const std::uint8_t* in, std::size_t width, std::uint8_t* out) {
    out[0] = in[0];
    out[1] = static_cast<std::uint8_t>((in[0] * 3 + in[1] + 2) >> 2);
    for (std::size_t i = 1; i + 1 < width; ++i) {
        const int value = in[i] * 3;
        out[2 * i] = static_cast<std::uint8_t>((value + in[i - 1] + 1) >> 2);
        out[2 * i + 1] = static_cast<std::uint8_t>((value + in[i + 1] + 2) >> 2);
    }
    const std::size_t last = width - 1;
    out[2 * last] = static_cast<std::uint8_t>((in[last] * 3 + in[last - 1] + 1) >> 2);
    out[2 * last + 1] = in[last];
}

void UpsampleRowH2V2(const std::uint8_t* near, const std::uint8_t* far, std::size_t width,
                     std::uint8_t* out, bool /*upper*/) {
    auto sum = [&](std::size_t i) { return near[i] * 3 + far[i]; };
    int previous = sum(0);
    int current = previous;
    int next = sum(1);
    out[0] = static_cast<std::uint8_t>((current * 4 + 8) >> 4);
    out[1] = static_cast<std::uint8_t>((current * 3 + next + 7) >> 4);
    for (std::size_t i = 1; i + 1 < width; ++i) {
        previous = current;
        current = next;
        next = sum(i + 1);
        out[2 * i] = static_cast<std::uint8_t>((current * 3 + previous + 8) >> 4);
        out[2 * i + 1] = static_cast<std::uint8_t>((current * 3 + next + 7) >> 4);
    }
    previous = current;
    current = next;
    const std::size_t last = width - 1;
    out[2 * last] = static_cast<std::uint8_t>((current * 3 + previous + 8) >> 4);
    out[2 * last + 1] = static_cast<std::uint8_t>((current * 4 + 7) >> 4);
}

void UpsampleRowH1V2(const std::uint8_t* near, const std::uint8_t* far, std::size_t width,
                     std::uint8_t* out, bool upper) {
    const int bias = upper ? 1 : 2;
    for (std::size_t i = 0; i < width; ++i) {
        out[i] = static_cast<std::uint8_t>((near[i] * 3 + far[i] + bias) >> 2);
    }
}

void YCbCrToBgra(const std::uint8_t* y, const std::uint8_t* cb, const std::uint8_t* cr,
                 std::size_t width, std::uint8_t* bgra) {
    for (std::size_t i = 0; i < width; ++i, bgra += 4) {
        const Rgb c = ToRgb(y[i], cb[i], cr[i]);
        Put(bgra, c.r, c.g, c.b);
    }
}

void GreyToBgra(const std::uint8_t* grey, std::size_t width, std::uint8_t* bgra) {
    for (std::size_t i = 0; i < width; ++i, bgra += 4) Put(bgra, grey[i], grey[i], grey[i]);
}

void RgbToBgra(const std::uint8_t* r, const std::uint8_t* g, const std::uint8_t* b,
               std::size_t width, std::uint8_t* bgra) {
    for (std::size_t i = 0; i < width; ++i, bgra += 4) Put(bgra, r[i], g[i], b[i]);
}

void InvertedCmykToBgra(const std::uint8_t* c, const std::uint8_t* m, const std::uint8_t* y,
                        const std::uint8_t* k, std::size_t width, std::uint8_t* bgra) {
    for (std::size_t i = 0; i < width; ++i, bgra += 4) {
        Put(bgra, c[i] * k[i] / 255, m[i] * k[i] / 255, y[i] * k[i] / 255);
    }
}

void YcckToBgra(const std::uint8_t* y, const std::uint8_t* cb, const std::uint8_t* cr,
                const std::uint8_t* k, std::size_t width, std::uint8_t* bgra) {
    for (std::size_t i = 0; i < width; ++i, bgra += 4) {
        // To Adobe's inverted CMYK first, then drawn as that.
        const Rgb c = ToRgb(y[i], cb[i], cr[i]);
        const int cyan = Clamped(255 - c.r);
        const int magenta = Clamped(255 - c.g);
        const int yellow = Clamped(255 - c.b);
        Put(bgra, cyan * k[i] / 255, magenta * k[i] / 255, yellow * k[i] / 255);
    }
}

}  // namespace tintframe::image
