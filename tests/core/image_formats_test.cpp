// Telling an image's format as the browser does, the icon entry it draws,
// and an animation's frames drawn on their canvas.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "image/animation_canvas.h"
#include "image/icon_entries.h"
#include "image/image_format.h"

namespace tintframe::image {
namespace {

std::span<const std::uint8_t> Bytes(const std::string& s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

struct SniffCase {
    std::string head;
    std::string extension;
    ImageFormat format;
    bool shown;
};

// Headless Chromium showed a PNG named .txt, .gif or without an extension,
// and a BMP named .png; it showed no TIFF, nor an SVG named .png, nor a PNG
// named .svg.
TEST(ImageFormat, IsToldByContentAndSvgByName) {
    using namespace std::string_literals;
    const SniffCase cases[] = {
        {"\x89PNG\r\n\x1A\n...."s, ".txt", ImageFormat::kPng, true},
        {"\x89PNG\r\n\x1A\n...."s, "", ImageFormat::kPng, true},
        {"\xFF\xD8\xFF\xE0"s, ".gif", ImageFormat::kJpeg, true},
        {"GIF89a"s, ".png", ImageFormat::kGif, true},
        {"GIF87a"s, ".gif", ImageFormat::kGif, true},
        {"BM\x36\0\0\0"s, ".png", ImageFormat::kBmp, true},
        {"\0\0\1\0\1\0"s, ".ico", ImageFormat::kIcon, true},
        {"\0\0\2\0\1\0"s, ".cur", ImageFormat::kIcon, true},
        {"RIFF\x10\0\0\0WEBPVP8 "s, ".png", ImageFormat::kWebP, true},
        {"RIFF\x10\0\0\0WAVEfmt "s, ".webp", ImageFormat::kUnknown, false},
        {"\0\0\0\x1C"
         "ftypavif"s,
         ".avif", ImageFormat::kAvif, true},
        {"\0\0\0\x18"
         "ftypheic"s,
         ".heic", ImageFormat::kHeif, false},
        {"II*\0\x08\0\0\0"s, ".tif", ImageFormat::kTiff, false},
        {"MM\0*\0\0\0\x08"s, ".png", ImageFormat::kTiff, false},
        {"II\xBC\x01"s, ".jxr", ImageFormat::kJpegXr, false},
        {"DDS |\0\0\0"s, ".dds", ImageFormat::kDds, false},
        {"<svg xmlns="s, ".svg", ImageFormat::kSvg, true},
        {"<svg xmlns="s, ".png", ImageFormat::kUnknown, false},
        {"\x89PNG\r\n\x1A\n...."s, ".svg", ImageFormat::kSvg, true},
        {""s, "", ImageFormat::kUnknown, false},
        {"\x89PN"s, ".png", ImageFormat::kUnknown, false},
    };
    for (const SniffCase& c : cases) {
        SCOPED_TRACE(c.extension + " " + std::to_string(c.head.size()) + " bytes");
        EXPECT_EQ(SniffImageFormat(Bytes(c.head), c.extension), c.format);
        EXPECT_EQ(BrowsersShow(SniffImageFormat(Bytes(c.head), c.extension)), c.shown);
    }
}

// The open dialog offers every extension of a format the report measures or
// names, each of a format browsers show, none twice; the JPEG, icon and
// animated PNG names that Windows and browsers use among them.
TEST(ImageFormat, TheDialogOffersEveryExtensionOfAShownFormat) {
    const ImageFormat shownFormats[] = {ImageFormat::kPng,  ImageFormat::kJpeg, ImageFormat::kGif,
                                        ImageFormat::kBmp,  ImageFormat::kIcon, ImageFormat::kWebP,
                                        ImageFormat::kAvif, ImageFormat::kSvg};
    for (const ImageFormat format : shownFormats) {
        const auto extensions = ShownImageExtensions();
        EXPECT_TRUE(std::any_of(extensions.begin(), extensions.end(), [&](const ImageExtension& e) {
            return e.format == format;
        })) << static_cast<int>(format);
    }
    std::vector<std::string_view> seen;
    for (const ImageExtension& e : ShownImageExtensions()) {
        EXPECT_TRUE(BrowsersShow(e.format)) << e.extension;
        EXPECT_EQ(std::count(seen.begin(), seen.end(), e.extension), 0) << e.extension;
        seen.push_back(e.extension);
        // Only SVG goes by its name; the rest are told by content.
        EXPECT_EQ(SniffImageFormat({}, e.extension) == ImageFormat::kSvg,
                  e.format == ImageFormat::kSvg)
            << e.extension;
    }
    const std::string pattern = ShownImagePattern();
    for (const char* wanted :
         {"*.jpg", "*.jpeg", "*.jfif", "*.jpe", "*.pjpeg", "*.pjp", "*.png", "*.apng", "*.gif",
          "*.bmp", "*.dib", "*.ico", "*.cur", "*.webp", "*.avif", "*.svg", "*.svgz"}) {
        EXPECT_NE((";" + pattern + ";").find(std::string(";") + wanted + ";"), std::string::npos)
            << wanted;
    }
    EXPECT_EQ(pattern.find(' '), std::string::npos);
}

// An icon file of entries given as width, bits a pixel and a colour byte.
struct Entry {
    int width;
    int bits;
};
std::string Icon(const std::vector<Entry>& entries, int kind = 1) {
    std::string file{'\0', '\0', static_cast<char>(kind), '\0', static_cast<char>(entries.size()),
                     '\0'};
    std::string images;
    const std::size_t first = 6 + 16 * entries.size();
    for (const Entry& e : entries) {
        std::string image(40, '\0');
        image[0] = 40;
        image[14] = static_cast<char>(e.bits);
        image.append(static_cast<std::size_t>(e.width), static_cast<char>(e.bits));
        const std::size_t offset = first + images.size();
        file += static_cast<char>(e.width % 256);
        file += static_cast<char>(e.width % 256);
        file +=
            std::string{'\0', '\0', '\1', '\0', static_cast<char>(kind == 1 ? e.bits : 0), '\0'};
        for (std::size_t v : {image.size(), offset}) {
            for (int i = 0; i < 4; ++i) file += static_cast<char>(v >> (8 * i) & 0xFF);
        }
        images += image;
    }
    return file + images;
}

TEST(IconEntries, TheBrowserDrawsTheWidestThenTheDeepest) {
    struct Case {
        std::vector<Entry> entries;
        std::size_t drawn;
    };
    const Case cases[] = {
        {{{16, 32}, {48, 32}}, 1}, {{{48, 32}, {16, 32}}, 0}, {{{32, 24}, {32, 32}}, 1},
        {{{32, 32}, {32, 24}}, 0}, {{{32, 32}, {32, 32}}, 0}, {{{16, 32}, {256, 8}, {64, 32}}, 1},
    };
    for (const Case& c : cases) {
        for (int kind : {1, 2}) {
            const std::string file = Icon(c.entries, kind);
            const auto entries = ReadIconEntries(Bytes(file));
            ASSERT_TRUE(entries);
            ASSERT_EQ(entries->size(), c.entries.size());
            EXPECT_EQ(EntryTheBrowserDraws(*entries), c.drawn) << "kind " << kind;
            // The single-entry icon holds that entry's bytes after one directory line.
            const IconEntry& e = (*entries)[c.drawn];
            const std::string one = SingleEntryIcon(Bytes(file), e);
            EXPECT_EQ(one.substr(0, 6), std::string("\0\0\1\0\1\0", 6));
            EXPECT_EQ(one.substr(22), file.substr(e.offset, e.size));
            const auto again = ReadIconEntries(Bytes(one));
            ASSERT_TRUE(again);
            EXPECT_EQ((*again)[0].width, e.width);
        }
    }
    EXPECT_EQ((*ReadIconEntries(Bytes(Icon({{256, 32}}))))[0].width, 256u) << "0 is 256";
}

TEST(IconEntries, RefusesADirectoryThatPointsOutsideTheFile) {
    std::string file = Icon({{16, 32}});
    EXPECT_FALSE(ReadIconEntries(Bytes(file.substr(0, file.size() - 1))));
    EXPECT_FALSE(ReadIconEntries(Bytes(file.substr(0, 10))));
    file[2] = 3;
    EXPECT_FALSE(ReadIconEntries(Bytes(file)));
}

// 4 x 1 canvases of one-letter pixels: '.' transparent, else opaque grey of that level.
std::vector<std::uint8_t> Row(const std::string& pixels) {
    std::vector<std::uint8_t> bgra;
    for (char c : pixels) {
        const auto level = static_cast<std::uint8_t>(c);
        bgra.insert(bgra.end(),
                    {level, level, level, static_cast<std::uint8_t>(c == '.' ? 0 : 255)});
    }
    return bgra;
}
std::string Shown(const AnimationCanvas& canvas) {
    std::string shown;
    const auto pixels = canvas.Pixels();
    for (std::size_t i = 0; i < pixels.size(); i += 4) {
        shown += pixels[i + 3] == 0 ? '.' : static_cast<char>(pixels[i]);
    }
    return shown;
}

TEST(AnimationCanvas, DrawsFramesWithTheirDisposals) {
    AnimationCanvas canvas(4, 1);
    EXPECT_EQ(Shown(canvas), "....");
    canvas.Draw({1, 0, 2, 1}, Row("ab"), 8, Disposal::kKeep);
    EXPECT_EQ(Shown(canvas), ".ab.");
    canvas.Draw({2, 0, 2, 1}, Row(".c"), 8, Disposal::kRestorePrevious);
    EXPECT_EQ(Shown(canvas), ".abc") << "a transparent pixel leaves what is under it";
    canvas.Draw({0, 0, 1, 1}, Row("d"), 4, Disposal::kClearToTransparent);
    EXPECT_EQ(Shown(canvas), "dab.") << "the frame before restored";
    canvas.Draw({3, 0, 1, 1}, Row("e"), 4, Disposal::kNone);
    EXPECT_EQ(Shown(canvas), ".abe") << "the frame before cleared";
    // A frame reaching past the canvas is cut at its edge.
    canvas.Draw({2, 0, 4, 1}, Row("fghi"), 16, Disposal::kNone);
    EXPECT_EQ(Shown(canvas), ".afg");
    EXPECT_THROW(canvas.Draw({0, 0, 2, 2}, Row("ab"), 8, Disposal::kNone), std::invalid_argument);
}

}  // namespace
}  // namespace tintframe::image
