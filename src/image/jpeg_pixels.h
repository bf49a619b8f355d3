#pragma once

#include <cstdint>
#include <span>

namespace tintframe::image {

// The arithmetic of Chromium's JPEG decoder, so that its pixels come out the
// same: the accurate integer inverse DCT (13-bit constants, two passes),
// the triangular ("fancy") upsampling, and fixed-point YCbCr to RGB.

// Dequantises and inverts one block to 8 rows of 8 samples, `stride` apart.
void InverseDct(std::span<const std::int16_t, 64> coefficients,
                std::span<const std::uint16_t, 64> quantisers, std::uint8_t* out,
                std::size_t stride);

// A component row `width` samples wide widened twice: each output sample
// three parts its nearest input and one its next. Needs width > 2.
void UpsampleRowH2V1(const std::uint8_t* in, std::size_t width, std::uint8_t* out);
// The same, also between rows: `near` is the row the output row lies in,
// `far` the row on its other side (above for an upper row).
void UpsampleRowH2V2(const std::uint8_t* near, const std::uint8_t* far, std::size_t width,
                     std::uint8_t* out, bool upper);
// Between rows alone.
void UpsampleRowH1V2(const std::uint8_t* near, const std::uint8_t* far, std::size_t width,
                     std::uint8_t* out, bool upper);

// One row to BGRA.
void YCbCrToBgra(const std::uint8_t* y, const std::uint8_t* cb, const std::uint8_t* cr,
                 std::size_t width, std::uint8_t* bgra);
void GreyToBgra(const std::uint8_t* grey, std::size_t width, std::uint8_t* bgra);
void RgbToBgra(const std::uint8_t* r, const std::uint8_t* g, const std::uint8_t* b,
               std::size_t width, std::uint8_t* bgra);
// Adobe's CMYK is stored inverted; YCCK is its YCbCr form with K beside.
void InvertedCmykToBgra(const std::uint8_t* c, const std::uint8_t* m, const std::uint8_t* y,
                        const std::uint8_t* k, std::size_t width, std::uint8_t* bgra);
void YcckToBgra(const std::uint8_t* y, const std::uint8_t* cb, const std::uint8_t* cr,
                const std::uint8_t* k, std::size_t width, std::uint8_t* bgra);

}  // namespace tintframe::image
