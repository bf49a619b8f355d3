#pragma once

#include <zlib.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tintframe::testing {

// A PNG written sample by sample, for the decoder to read back: any colour
// type and depth, each row under the filter chosen for it, whole or Adam7
// interlaced.
struct PngPicture {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    int depth = 8;
    int colourType = 6;
    bool interlaced = false;
    // Channels of each pixel, rows from the top: 1 for grey and palette, 2
    // grey and alpha, 3 RGB, 4 RGBA.
    std::vector<std::vector<std::uint32_t>> samples;
    std::vector<std::array<std::uint8_t, 3>> palette;
    std::string transparency;              // the tRNS chunk's data, if any
    int filter = 0;                        // 0-4, or 5 for each row the next in turn
    std::vector<std::string> extraChunks;  // written before the image data, whole
};

namespace png {

inline void Add32(std::string& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>(value >> shift & 0xFF);
}

inline std::string Chunk(const std::string& type, const std::string& data) {
    std::string chunk;
    Add32(chunk, static_cast<std::uint32_t>(data.size()));
    const std::string body = type + data;
    chunk += body;
    Add32(chunk, static_cast<std::uint32_t>(
                     crc32(0, reinterpret_cast<const Bytef*>(body.data()), body.size())));
    return chunk;
}

inline int Channels(int colourType) {
    switch (colourType) {
        case 2: return 3;
        case 4: return 2;
        case 6: return 4;
        default: return 1;
    }
}

// The filtered scanlines of a picture of the pixels given.
inline std::string Scanlines(const PngPicture& p, std::uint32_t width,
                             const std::vector<const std::vector<std::uint32_t>*>& pixels,
                             int& nextFilter) {
    const int channels = Channels(p.colourType);
    const std::size_t bits = static_cast<std::size_t>(channels) * static_cast<std::size_t>(p.depth);
    const std::size_t rowBytes = (width * bits + 7) / 8;
    const std::size_t bpp = std::max<std::size_t>(1, bits / 8);
    std::string out;
    std::vector<std::uint8_t> prior(rowBytes, 0);
    for (std::size_t y = 0; y < pixels.size() / width; ++y) {
        std::vector<std::uint8_t> raw(rowBytes, 0);
        std::size_t bit = 0;
        for (std::uint32_t x = 0; x < width; ++x) {
            for (std::uint32_t s : *pixels[y * width + x]) {
                if (p.depth == 16) {
                    raw[bit / 8] = static_cast<std::uint8_t>(s >> 8);
                    raw[bit / 8 + 1] = static_cast<std::uint8_t>(s);
                } else if (p.depth == 8) {
                    raw[bit / 8] = static_cast<std::uint8_t>(s);
                } else {
                    raw[bit / 8] |= static_cast<std::uint8_t>(s << (8 - p.depth - bit % 8));
                }
                bit += static_cast<std::size_t>(p.depth);
            }
        }
        const int filter = p.filter == 5 ? nextFilter++ % 5 : p.filter;
        out += static_cast<char>(filter);
        for (std::size_t i = 0; i < rowBytes; ++i) {
            const int a = i >= bpp ? raw[i - bpp] : 0;
            const int b = prior[i];
            const int c = i >= bpp ? prior[i - bpp] : 0;
            int predicted = 0;
            switch (filter) {
                case 1: predicted = a; break;
                case 2: predicted = b; break;
                case 3: predicted = (a + b) / 2; break;
                case 4: {
                    const int q = a + b - c;
                    const int pa = std::abs(q - a), pb = std::abs(q - b), pc = std::abs(q - c);
                    predicted = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
                    break;
                }
                default: break;
            }
            out += static_cast<char>((raw[i] - predicted) & 0xFF);
        }
        prior = raw;
    }
    return out;
}

}  // namespace png

// The picture's scanlines, filtered and compressed.
inline std::string ImageData(const PngPicture& p) {
    using namespace png;
    std::string raw;
    int nextFilter = 0;
    const auto pass = [&](std::uint32_t x0, std::uint32_t y0, std::uint32_t dx, std::uint32_t dy) {
        std::vector<const std::vector<std::uint32_t>*> pixels;
        std::uint32_t width = 0;
        for (std::uint32_t y = y0; y < p.height; y += dy) {
            width = 0;
            for (std::uint32_t x = x0; x < p.width; x += dx, ++width) {
                pixels.push_back(&p.samples[y * p.width + x]);
            }
        }
        if (width > 0 && !pixels.empty()) raw += Scanlines(p, width, pixels, nextFilter);
    };
    if (p.interlaced) {
        for (const auto& s : std::vector<std::array<std::uint32_t, 4>>{{0, 0, 8, 8},
                                                                       {4, 0, 8, 8},
                                                                       {0, 4, 4, 8},
                                                                       {2, 0, 4, 4},
                                                                       {0, 2, 2, 4},
                                                                       {1, 0, 2, 2},
                                                                       {0, 1, 1, 2}}) {
            pass(s[0], s[1], s[2], s[3]);
        }
    } else {
        pass(0, 0, 1, 1);
    }
    uLongf size = compressBound(raw.size());
    std::string packed(size, '\0');
    compress(reinterpret_cast<Bytef*>(packed.data()), &size,
             reinterpret_cast<const Bytef*>(raw.data()), raw.size());
    packed.resize(size);
    return packed;
}

// The file up to its image data: the signature, header, extra chunks,
// palette and transparency.
inline std::string PngPrelude(const PngPicture& p) {
    using namespace png;
    std::string header;
    Add32(header, p.width);
    Add32(header, p.height);
    header += static_cast<char>(p.depth);
    header += static_cast<char>(p.colourType);
    header += '\0';
    header += '\0';
    header += static_cast<char>(p.interlaced ? 1 : 0);
    std::string file = "\x89PNG\r\n\x1a\n";
    file += Chunk("IHDR", header);
    for (const std::string& chunk : p.extraChunks) file += chunk;
    if (!p.palette.empty()) {
        std::string plte;
        for (const auto& c : p.palette)
            plte.append(
                {static_cast<char>(c[0]), static_cast<char>(c[1]), static_cast<char>(c[2])});
        file += Chunk("PLTE", plte);
    }
    if (!p.transparency.empty()) file += Chunk("tRNS", p.transparency);
    return file;
}

inline std::string PngFile(const PngPicture& p) {
    using namespace png;
    std::string file = PngPrelude(p);
    const std::string packed = ImageData(p);
    // In two chunks, to be read across a chunk's end.
    const std::size_t half = packed.size() / 2;
    file += Chunk("IDAT", packed.substr(0, half));
    file += Chunk("IDAT", packed.substr(half));
    file += Chunk("IEND", "");
    return file;
}

}  // namespace tintframe::testing
