#pragma once

#include <windows.h>
// After windows.h, which it needs.
#include <wincodec.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "ui/com_ptr.h"
#include "ui/files.h"

namespace tintframe::testing {

// A pixel with straight alpha.
struct Pixel {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    std::uint8_t alpha = 255;
    friend bool operator==(const Pixel&, const Pixel&) = default;
};

// A small picture for the tests to write in one format or another.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<Pixel> pixels;  // rows from the top

    Pixel At(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
    // BGRA bytes, rows from the top, without gaps.
    std::vector<std::uint8_t> Bgra() const {
        std::vector<std::uint8_t> bytes;
        for (const Pixel& p : pixels) bytes.insert(bytes.end(), {p.blue, p.green, p.red, p.alpha});
        return bytes;
    }
};

// The left `leftColumns` columns in one colour, the rest in another.
inline Picture LeftAndRight(int width, int height, int leftColumns, Pixel left, Pixel right) {
    Picture picture{width, height, {}};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) picture.pixels.push_back(x < leftColumns ? left : right);
    }
    return picture;
}

inline Picture Solid(int width, int height, Pixel pixel) {
    return LeftAndRight(width, height, width, pixel, pixel);
}

// Four fields, one a quarter: top left, top right, bottom left, bottom right.
inline Picture Quarters(int width, int height, const std::array<Pixel, 4>& fields) {
    Picture picture{width, height, {}};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            picture.pixels.push_back(fields[static_cast<std::size_t>((y < height / 2 ? 0 : 2) +
                                                                     (x < width / 2 ? 0 : 1))]);
        }
    }
    return picture;
}

// A JPEG's bytes with an Exif segment first that gives `orientation`, as a
// camera writes it (little-endian TIFF, the tag alone in IFD0).
inline std::string WithExifOrientation(const std::string& jpeg, unsigned orientation) {
    std::string tiff("II*\0\x08\0\0\0\x01\0\x12\x01\x03\0\x01\0\0\0", 18);
    tiff += static_cast<char>(orientation);
    tiff.append(7, '\0');
    const std::string segment = std::string("Exif\0\0", 6) + tiff;
    const std::size_t length = segment.size() + 2;
    std::string app1("\xFF\xE1", 2);
    app1 += static_cast<char>(length >> 8);
    app1 += static_cast<char>(length & 0xFF);
    return jpeg.substr(0, 2) + app1 + segment + jpeg.substr(2);
}

namespace bytes {

inline void Add16(std::string& out, unsigned value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>(value >> 8 & 0xFF);
}
inline void Add32(std::string& out, std::uint32_t value) {
    Add16(out, value & 0xFFFF);
    Add16(out, value >> 16);
}
inline void AddBgra(std::string& out, const Pixel& p, bool alpha) {
    out += static_cast<char>(p.blue);
    out += static_cast<char>(p.green);
    out += static_cast<char>(p.red);
    if (alpha) out += static_cast<char>(p.alpha);
}
// Pixel rows from the bottom, each padded to four bytes, as BMP and ICO keep them.
inline std::string BottomUpRows(const Picture& picture, bool alpha) {
    std::string rows;
    for (int y = picture.height - 1; y >= 0; --y) {
        const std::size_t start = rows.size();
        for (int x = 0; x < picture.width; ++x) AddBgra(rows, picture.At(x, y), alpha);
        while ((rows.size() - start) % 4) rows += '\0';
    }
    return rows;
}

}  // namespace bytes

// A BMP file: 24 bits a pixel, or 32 with alpha in a version-5 header.
inline std::string BmpFile(const Picture& picture, bool alpha) {
    using namespace bytes;
    const std::string rows = BottomUpRows(picture, alpha);
    const std::uint32_t headerSize = alpha ? 124 : 40;
    std::string file = "BM";
    Add32(file, 14 + headerSize + static_cast<std::uint32_t>(rows.size()));
    Add32(file, 0);
    Add32(file, 14 + headerSize);
    Add32(file, headerSize);
    Add32(file, static_cast<std::uint32_t>(picture.width));
    Add32(file, static_cast<std::uint32_t>(picture.height));
    Add16(file, 1);
    Add16(file, alpha ? 32 : 24);
    Add32(file, alpha ? BI_BITFIELDS : BI_RGB);
    Add32(file, static_cast<std::uint32_t>(rows.size()));
    Add32(file, 2835);
    Add32(file, 2835);
    Add32(file, 0);
    Add32(file, 0);
    if (alpha) {
        for (std::uint32_t mask : {0x00FF0000u, 0x0000FF00u, 0x000000FFu, 0xFF000000u}) {
            Add32(file, mask);
        }
        Add32(file, 0x73524742);     // 'sRGB'
        file.append(36 + 12, '\0');  // end points and gamma
        Add32(file, LCS_GM_IMAGES);
        file.append(12, '\0');  // profile data, size, reserved
    }
    return file + rows;
}

// An icon file holding one 32-bit image with alpha.
inline std::string IcoFile(const Picture& picture) {
    using namespace bytes;
    const std::string colour = BottomUpRows(picture, true);
    // The mask: a bit a pixel, rows padded to four bytes; all clear, since alpha says it all.
    const std::size_t maskRow = (static_cast<std::size_t>(picture.width) + 31) / 32 * 4;
    const std::string mask(maskRow * static_cast<std::size_t>(picture.height), '\0');
    std::string image;
    Add32(image, 40);
    Add32(image, static_cast<std::uint32_t>(picture.width));
    Add32(image, static_cast<std::uint32_t>(picture.height * 2));
    Add16(image, 1);
    Add16(image, 32);
    Add32(image, BI_RGB);
    Add32(image, static_cast<std::uint32_t>(colour.size() + mask.size()));
    image.append(16, '\0');
    image += colour + mask;
    std::string file;
    Add16(file, 0);
    Add16(file, 1);  // an icon
    Add16(file, 1);  // one image
    file += static_cast<char>(picture.width);
    file += static_cast<char>(picture.height);
    file.append(2, '\0');  // no palette
    Add16(file, 1);
    Add16(file, 32);
    Add32(file, static_cast<std::uint32_t>(image.size()));
    Add32(file, 6 + 16);
    return file + image;
}

// A frame of a GIF: its picture, where it sits on the logical screen and
// its disposal (0 to 3).
struct GifFrame {
    Picture picture;
    int left = 0;
    int top = 0;
    int disposal = 0;
};

// A GIF file with a logical screen of its own size, at most four colours in
// all (`palette`), the transparent index where a pixel's alpha is 0. The
// pixels are coded without compression: a clear code before every two, so
// the codes stay three bits wide.
inline std::string GifScreen(int width, int height, const std::vector<GifFrame>& frames,
                             const std::vector<Pixel>& palette, int transparentIndex = -1) {
    using namespace bytes;
    std::string file = "GIF89a";
    Add16(file, static_cast<unsigned>(width));
    Add16(file, static_cast<unsigned>(height));
    file += static_cast<char>(0x91);  // a global table of four colours
    file += '\0';
    file += '\0';
    for (int i = 0; i < 4; ++i) {
        const Pixel p = i < static_cast<int>(palette.size()) ? palette[i] : Pixel{};
        file += static_cast<char>(p.red);
        file += static_cast<char>(p.green);
        file += static_cast<char>(p.blue);
    }
    for (const GifFrame& gifFrame : frames) {
        const Picture& frame = gifFrame.picture;
        file += std::string{'\x21', '\xF9', '\x04'};
        file += static_cast<char>(gifFrame.disposal << 2 | (transparentIndex >= 0 ? 0x01 : 0x00));
        Add16(file, 10);  // a tenth of a second
        file += static_cast<char>(transparentIndex >= 0 ? transparentIndex : 0);
        file += '\0';
        file += '\x2C';
        Add16(file, static_cast<unsigned>(gifFrame.left));
        Add16(file, static_cast<unsigned>(gifFrame.top));
        Add16(file, static_cast<unsigned>(frame.width));
        Add16(file, static_cast<unsigned>(frame.height));
        file += '\0';
        file += '\x02';  // two-bit colours: clear is 4, end 5
        std::string data;
        std::uint32_t bits = 0;
        int count = 0;
        const auto code = [&](unsigned value) {
            bits |= value << count;
            count += 3;
            while (count >= 8) {
                data += static_cast<char>(bits & 0xFF);
                bits >>= 8;
                count -= 8;
            }
        };
        for (std::size_t i = 0; i < frame.pixels.size(); ++i) {
            if (i % 2 == 0) code(4);
            const Pixel& p = frame.pixels[i];
            int index = 0;
            if (p.alpha == 0 && transparentIndex >= 0) {
                index = transparentIndex;
            } else {
                while (index < static_cast<int>(palette.size()) && !(palette[index] == p)) ++index;
                if (index == static_cast<int>(palette.size())) {
                    throw std::logic_error("a pixel outside the palette");
                }
            }
            code(static_cast<unsigned>(index));
        }
        code(5);
        if (count > 0) data += static_cast<char>(bits & 0xFF);
        for (std::size_t at = 0; at < data.size(); at += 255) {
            const std::string block = data.substr(at, 255);
            file += static_cast<char>(block.size());
            file += block;
        }
        file += '\0';
    }
    return file + ";";
}

// A GIF file of one frame per picture, the screen the first one's size.
inline std::string GifFile(const std::vector<Picture>& frames, const std::vector<Pixel>& palette,
                           int transparentIndex = -1) {
    std::vector<GifFrame> placed;
    for (const Picture& frame : frames) placed.push_back({frame});
    return GifScreen(frames.front().width, frames.front().height, placed, palette,
                     transparentIndex);
}

// Writes 32-bit BGRA pixels, rows from the top without gaps, with the imaging
// component's own encoder for `container` (PNG, JPEG, TIFF), in
// `pixelFormat`; false when it cannot.
inline bool EncodeBgraWithWic(const std::wstring& path, REFGUID container, UINT width, UINT height,
                              std::vector<std::uint8_t>& pixels, WICPixelFormatGUID pixelFormat) {
    ui::ComPtr<IWICImagingFactory> factory;
    if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                IID_IWICImagingFactory, factory.PutVoid()))) {
        return false;
    }
    ui::ComPtr<IWICBitmap> source;
    ui::ComPtr<IWICFormatConverter> converter;
    ui::ComPtr<IWICStream> stream;
    ui::ComPtr<IWICBitmapEncoder> encoder;
    ui::ComPtr<IWICBitmapFrameEncode> frame;
    ui::ComPtr<IPropertyBag2> options;
    const bool written =
        SUCCEEDED(factory->CreateBitmapFromMemory(width, height, GUID_WICPixelFormat32bppBGRA,
                                                  width * 4, static_cast<UINT>(pixels.size()),
                                                  pixels.data(), source.Put())) &&
        SUCCEEDED(factory->CreateFormatConverter(converter.Put())) &&
        SUCCEEDED(converter->Initialize(source.Get(), pixelFormat, WICBitmapDitherTypeNone, nullptr,
                                        0.0, WICBitmapPaletteTypeCustom)) &&
        SUCCEEDED(factory->CreateStream(stream.Put())) &&
        SUCCEEDED(stream->InitializeFromFilename(path.c_str(), GENERIC_WRITE)) &&
        SUCCEEDED(factory->CreateEncoder(container, nullptr, encoder.Put())) &&
        SUCCEEDED(encoder->Initialize(stream.Get(), WICBitmapEncoderNoCache)) &&
        SUCCEEDED(encoder->CreateNewFrame(frame.Put(), options.Put())) &&
        SUCCEEDED(frame->Initialize(options.Get())) && SUCCEEDED(frame->SetSize(width, height)) &&
        SUCCEEDED(frame->SetPixelFormat(&pixelFormat)) &&
        SUCCEEDED(frame->WriteSource(converter.Get(), nullptr)) && SUCCEEDED(frame->Commit()) &&
        SUCCEEDED(encoder->Commit());
    return written;
}

// A picture of `width` x `height` one bit a pixel, black where `black(x, y)`,
// written with the imaging component's encoder for `container` a band of
// rows at a time, so that no test holds a huge picture whole.
template <typename Black>
bool EncodeBlackAndWhiteWithWic(const std::wstring& path, REFGUID container, UINT width,
                                UINT height, Black black) {
    ui::ComPtr<IWICImagingFactory> factory;
    ui::ComPtr<IWICStream> stream;
    ui::ComPtr<IWICBitmapEncoder> encoder;
    ui::ComPtr<IWICBitmapFrameEncode> frame;
    ui::ComPtr<IPropertyBag2> options;
    WICPixelFormatGUID format = GUID_WICPixelFormatBlackWhite;
    if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                IID_IWICImagingFactory, factory.PutVoid())) ||
        FAILED(factory->CreateStream(stream.Put())) ||
        FAILED(stream->InitializeFromFilename(path.c_str(), GENERIC_WRITE)) ||
        FAILED(factory->CreateEncoder(container, nullptr, encoder.Put())) ||
        FAILED(encoder->Initialize(stream.Get(), WICBitmapEncoderNoCache)) ||
        FAILED(encoder->CreateNewFrame(frame.Put(), options.Put())) ||
        FAILED(frame->Initialize(options.Get())) || FAILED(frame->SetSize(width, height)) ||
        FAILED(frame->SetPixelFormat(&format)) || format != GUID_WICPixelFormatBlackWhite) {
        return false;
    }
    const UINT stride = (width + 7) / 8;
    const UINT band = 256;
    std::vector<std::uint8_t> rows(std::size_t{stride} * band);
    for (UINT y = 0; y < height; y += band) {
        const UINT count = std::min(band, height - y);
        std::fill(rows.begin(), rows.end(), std::uint8_t{0});
        for (UINT r = 0; r < count; ++r) {
            for (UINT x = 0; x < width; ++x) {
                // A set bit is white.
                if (!black(x, y + r))
                    rows[r * stride + x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
            }
        }
        if (FAILED(frame->WritePixels(count, stride, stride * count, rows.data()))) return false;
    }
    return SUCCEEDED(frame->Commit()) && SUCCEEDED(encoder->Commit());
}

// The picture, written the same way.
inline bool EncodeWithWic(const std::wstring& path, REFGUID container, const Picture& picture,
                          WICPixelFormatGUID pixelFormat) {
    std::vector<std::uint8_t> pixels = picture.Bgra();
    return EncodeBgraWithWic(path, container, static_cast<UINT>(picture.width),
                             static_cast<UINT>(picture.height), pixels, pixelFormat);
}

}  // namespace tintframe::testing
