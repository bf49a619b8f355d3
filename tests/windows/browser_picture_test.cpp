// The report counts the picture the browser shows as a page background,
// whole: each awkward picture built here, its expected pixels those that
// headless Chromium showed for the same file under a page as the program
// writes it (an icon's largest entry, a GIF's logical screen with its
// transparent part showing the page colour, every frame of an animation,
// translucent pixels over BODY BGCOLOR=#336699, no TIFF and no SVG named
// .png).
#include <gtest/gtest.h>
#include <windows.h>
// After windows.h, which they need.
#include <psapi.h>
#include <wincodec.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "apng_maker.h"
#include "report/report_image.h"
#include "temp_folder.h"
#include "test_images.h"
#include "ui/application.h"
#include "ui/files.h"

namespace tintframe::testing {
namespace {

constexpr Rgb kPageColour{0x33, 0x66, 0x99};
constexpr Pixel kNavy{0, 0, 0x80};
constexpr Pixel kYellow{0xFF, 0xFF, 0};
constexpr Pixel kBlack{0, 0, 0};
constexpr Pixel kWhite{0xFF, 0xFF, 0xFF};
constexpr Pixel kRed{0xFF, 0, 0};
constexpr Pixel kBlue{0, 0, 0xFF};

class BrowserPictureTest : public ::testing::Test {
protected:
    std::wstring Write(const std::wstring& name, const std::string& bytes) {
        const std::wstring path = folder.Path() + name;
        EXPECT_TRUE(ui::WriteWholeFile(path, bytes));
        return path;
    }
    // Pixels of the histogram of exactly colour `rgb`.
    static std::uint64_t PixelsOf(const LuminanceHistogram& histogram, std::uint32_t rgb) {
        // Only the colour itself is at 1:1 with it... and colours of equal
        // luminance, which these pictures do not have.
        const double aboveOne = std::nextafter(1.0, 2.0);
        return histogram.PixelCount() - histogram.PixelsReaching(Unpacked(rgb), aboveOne);
    }

    ui::Application app;
    TempFolder folder{L"tintframe browser pictures"};
};

// An icon (kind 1) or cursor (kind 2) of 32-bit entries.
std::string IconOf(const std::vector<Picture>& pictures, int kind) {
    using namespace bytes;
    std::string directory;
    Add16(directory, 0);
    Add16(directory, static_cast<unsigned>(kind));
    Add16(directory, static_cast<unsigned>(pictures.size()));
    std::string images;
    for (const Picture& picture : pictures) {
        const std::string one = IcoFile(picture);  // one entry: its image after 22 bytes
        const std::string image = one.substr(22);
        directory += one.substr(6, 12);
        Add32(directory, static_cast<std::uint32_t>(6 + 16 * pictures.size() + images.size()));
        images += image;
    }
    return directory + images;
}

// Chromium drew the 48-pixel yellow entry, whichever came first, for ICO and CUR.
TEST_F(BrowserPictureTest, AnIconCountsTheEntryTheBrowserDraws) {
    for (int kind : {1, 2}) {
        for (bool largeFirst : {false, true}) {
            std::vector<Picture> entries = {Solid(16, 16, kNavy), Solid(48, 48, kYellow)};
            if (largeFirst) std::swap(entries[0], entries[1]);
            const ReportImage image =
                ReadReportImage(Write(kind == 1 ? L"two.ico" : L"two.cur", IconOf(entries, kind)));
            ASSERT_FALSE(image.problem) << "kind " << kind;
            ASSERT_TRUE(image.histogram);
            EXPECT_EQ(image.width, 48u);
            EXPECT_EQ(image.height, 48u);
            EXPECT_EQ(image.histogram->PixelCount(), 48u * 48);
            EXPECT_EQ(Packed(image.histogram->Darkest()), 0xFFFF00u);
            // Black text reads over it, as in the browser (19.56:1).
            EXPECT_EQ(image.histogram->PixelsReaching({0, 0, 0}, 4.5), 48u * 48);
        }
    }
}

// A 100 x 100 screen with a 50 x 50 black frame at +25+25: Chromium tiles
// the whole screen, its three transparent quarters showing the page colour.
TEST_F(BrowserPictureTest, AGifCountsItsLogicalScreenOverThePageColour) {
    const std::string gif = GifScreen(100, 100, {{Solid(50, 50, kBlack), 25, 25, 0}}, {kBlack});
    const ReportImage image = ReadReportImage(Write(L"cropped.gif", gif), kPageColour);
    ASSERT_FALSE(image.problem);
    ASSERT_TRUE(image.histogram);
    EXPECT_EQ(image.width, 100u);
    EXPECT_EQ(image.height, 100u);
    EXPECT_EQ(image.histogram->PixelCount(), 10000u);
    EXPECT_EQ(PixelsOf(*image.histogram, 0x000000), 2500u);
    EXPECT_EQ(PixelsOf(*image.histogram, 0x336699), 7500u);
}

// Every frame's canvas counts whole: a red screen restored to what was
// before it (transparent), a blue half cleared after it, a black half kept.
TEST_F(BrowserPictureTest, AnAnimatedGifCountsEveryFrameWithItsDisposal) {
    const std::string gif = GifScreen(4, 2,
                                      {{Solid(4, 2, kRed), 0, 0, 3},
                                       {Solid(2, 2, kBlue), 0, 0, 2},
                                       {Solid(2, 2, kBlack), 2, 0, 1}},
                                      {kRed, kBlue, kBlack});
    const ReportImage image = ReadReportImage(Write(L"animation.gif", gif));
    ASSERT_FALSE(image.problem);
    ASSERT_TRUE(image.histogram);
    EXPECT_EQ(image.frames, 3u);
    EXPECT_EQ(image.histogram->PixelCount(), 24u);
    EXPECT_EQ(PixelsOf(*image.histogram, 0xFF0000), 8u) << "the first frame";
    EXPECT_EQ(PixelsOf(*image.histogram, 0x0000FF), 4u) << "the second, over nothing";
    EXPECT_EQ(PixelsOf(*image.histogram, 0x000000), 4u) << "the third, the blue cleared";
    EXPECT_EQ(PixelsOf(*image.histogram, 0xFFFFFF), 8u) << "the page where nothing is";
}

// An animated PNG as Chromium plays it: its default image, left out of the
// animation, not shown; a blue frame cleared after it; a black half put
// back to the cleared canvas after it; a yellow half over that. A sequence
// number out of turn before the third frame leaves two played.
TEST_F(BrowserPictureTest, AnAnimatedPngCountsTheFramesChromiumPlays) {
    Apng apng;
    apng.base.width = 4;
    apng.base.height = 2;
    apng.defaultInAnimation = false;
    apng.base.samples = RgbaPicture(4, 2, std::vector<std::uint32_t>(8, 0xFFFF0000)).samples;
    apng.frames = {{0, 0, 1, 0, RgbaPicture(4, 2, std::vector<std::uint32_t>(8, 0xFF0000FF))},
                   {2, 0, 2, 1, RgbaPicture(2, 2, std::vector<std::uint32_t>(4, 0xFF000000))},
                   {0, 0, 0, 1, RgbaPicture(2, 2, std::vector<std::uint32_t>(4, 0xFFFFFF00))}};
    const ReportImage image = ReadReportImage(Write(L"animation.png", ApngFile(apng)));
    ASSERT_FALSE(image.problem);
    ASSERT_TRUE(image.histogram);
    EXPECT_EQ(image.width, 4u);
    EXPECT_EQ(image.frames, 3u);
    EXPECT_EQ(image.histogram->PixelCount(), 24u);
    EXPECT_EQ(PixelsOf(*image.histogram, 0xFF0000), 0u) << "the default image";
    EXPECT_EQ(PixelsOf(*image.histogram, 0x0000FF), 8u) << "the first frame";
    EXPECT_EQ(PixelsOf(*image.histogram, 0x000000), 4u) << "the second, over nothing";
    EXPECT_EQ(PixelsOf(*image.histogram, 0xFFFF00), 4u) << "the third, the black put back";
    EXPECT_EQ(PixelsOf(*image.histogram, 0xFFFFFF), 8u) << "the page where nothing is";

    apng.sequenceOutOfTurn = 4;  // the third frame's fcTL
    const ReportImage damaged = ReadReportImage(Write(L"damaged.png", ApngFile(apng)));
    ASSERT_FALSE(damaged.problem);
    ASSERT_TRUE(damaged.histogram);
    EXPECT_EQ(damaged.frames, 2u);
    EXPECT_EQ(damaged.histogram->PixelCount(), 16u);
    EXPECT_EQ(PixelsOf(*damaged.histogram, 0xFFFF00), 0u);

    apng.sequenceOutOfTurn = 0;  // the first frame's fcTL: nothing plays
    const ReportImage nothing = ReadReportImage(Write(L"nothing.png", ApngFile(apng)));
    EXPECT_EQ(nothing.problem, ImageProblem::kDamagedFile);
}

// Translucent pixels over BODY BGCOLOR=#336699, as Chromium drew them.
TEST_F(BrowserPictureTest, ATransparentPngBlendsOverThePageColourAsChromiumDraws) {
    struct Case {
        Pixel pixel;
        std::uint32_t shown;
    };
    const Case cases[] = {{{0, 0, 0, 128}, 0x19334C},
                          {{0xFF, 0, 0, 1}, 0x336598},
                          {{200, 100, 50, 77}, 0x5F6579},
                          {{10, 250, 130, 200}, 0x13DA87},
                          {{0, 0, 0, 0}, 0x336699}};
    for (const Case& c : cases) {
        const std::wstring path = folder.Path() + L"clear.png";
        ASSERT_TRUE(EncodeWithWic(path, GUID_ContainerFormatPng, Solid(3, 2, c.pixel),
                                  GUID_WICPixelFormat32bppBGRA));
        const ReportImage image = ReadReportImage(path, kPageColour);
        ASSERT_TRUE(image.histogram);
        EXPECT_EQ(HexText(image.histogram->Darkest()), HexText(Unpacked(c.shown)));
        EXPECT_EQ(image.histogram->ColourCount(), 1u);
    }
}

// A checkerboard and stripes of single pixels at 8192 x 8192: half black,
// half white, exactly, never averaged.
TEST_F(BrowserPictureTest, OnePixelDetailAt8192IsCountedPixelByPixel) {
    const std::wstring path = folder.Path() + L"fine.png";
    struct Pattern {
        const char* name;
        bool (*black)(UINT, UINT);
    };
    const Pattern patterns[] = {{"checkerboard", [](UINT x, UINT y) { return (x + y) % 2 == 0; }},
                                {"stripes", [](UINT x, UINT) { return x % 2 == 0; }}};
    for (const Pattern& pattern : patterns) {
        SCOPED_TRACE(pattern.name);
        ASSERT_TRUE(
            EncodeBlackAndWhiteWithWic(path, GUID_ContainerFormatPng, 8192, 8192, pattern.black));
        const ReportImage image = ReadReportImage(path);
        ASSERT_TRUE(image.histogram);
        EXPECT_EQ(image.width, 8192u);
        EXPECT_EQ(image.height, 8192u);
        EXPECT_EQ(image.histogram->PixelCount(), 8192u * 8192);
        EXPECT_EQ(Packed(image.histogram->Darkest()), 0x000000u);
        EXPECT_EQ(Packed(image.histogram->Lightest()), 0xFFFFFFu);
        EXPECT_EQ(image.histogram->PixelsReaching({255, 255, 255}, 4.5), 8192u * 8192 / 2);
    }
}

std::size_t PeakWorkingSetKib() {
    PROCESS_MEMORY_COUNTERS memory{};
    memory.cb = sizeof memory;
    GetProcessMemoryInfo(GetCurrentProcess(), &memory, sizeof memory);
    return memory.PeakWorkingSetSize / 1024;
}

// 20000 x 20000 of two colours, counted whole in bounded memory: the peak
// working set grows by less than 64 MiB.
TEST_F(BrowserPictureTest, A20000PixelSquareIsCountedWholeInLittleMemory) {
    const std::wstring path = folder.Path() + L"huge.png";
    ASSERT_TRUE(EncodeBlackAndWhiteWithWic(path, GUID_ContainerFormatPng, 20000, 20000,
                                           [](UINT x, UINT y) { return x < 5000 && y < 20000; }));
    const std::size_t before = PeakWorkingSetKib();
    const ReportImage image = ReadReportImage(path);
    const std::size_t after = PeakWorkingSetKib();
    ASSERT_TRUE(image.histogram);
    EXPECT_EQ(image.width, 20000u);
    EXPECT_EQ(image.histogram->PixelCount(), 400000000u);
    EXPECT_EQ(image.histogram->PixelsReaching({255, 255, 255}, 4.5), 100000000u);
    EXPECT_LT(after - before, 64u * 1024)
        << "peak working set grew by " << (after - before) << " KiB";
    std::printf("20000 x 20000: the peak working set grew by %zu KiB\n", after - before);
}

// What browsers do not show is not measured as a picture: TIFF says so and
// counts the page colour; SVG (named .svg) is not drawn; WebP needs a codec.
TEST_F(BrowserPictureTest, FormatsTheReportDoesNotMeasureSayWhy) {
    const std::wstring tiff = folder.Path() + L"photo.tif";
    ASSERT_TRUE(EncodeWithWic(tiff, GUID_ContainerFormatTiff, Solid(4, 4, kBlack),
                              GUID_WICPixelFormat32bppBGRA));
    const ReportImage notShown = ReadReportImage(tiff, kPageColour);
    EXPECT_TRUE(notShown.notShown);
    ASSERT_TRUE(notShown.histogram);
    EXPECT_EQ(Packed(notShown.histogram->Darkest()), 0x336699u) << "the page colour, not black";

    const ReportImage svg = ReadReportImage(
        Write(L"picture.svg",
              "<svg xmlns=\"http://www.w3.org/2000/svg\"><rect width=\"100%\" height=\"100%\" "
              "fill=\"#FF8000\"/></svg>"));
    EXPECT_EQ(svg.problem, ImageProblem::kNotRasterised);
    // The same document named .png is no picture to the browser nor to us.
    const ReportImage svgAsPng =
        ReadReportImage(Write(L"picture.png", "<svg xmlns=\"http://www.w3.org/2000/svg\"/>"));
    EXPECT_EQ(svgAsPng.problem, ImageProblem::kUnknownFormat);

    // A lossless 2 x 2 still of #FF8000, and two frames of red then blue.
    const std::string still(
        "RIFF\x1c\0\0\0WEBPVP8L\x10\0\0\0\x2f\x01\x40\0\0\x07\x50\xc0\xfe\x47\xff\x03\x11\xd1\xff"
        "\0",
        36);
    const std::string animated(
        "RIFF\x84\0\0\0WEBPVP8X\x0a\0\0\0\x02\0\0\0\x01\0\0\x01\0\0ANIM\x06\0\0\0\xff\xff\xff\xff"
        "\0\0ANMF\x28\0\0\0\0\0\0\0\0\0\x01\0\0\x01\0\0\x64\0\0\x02VP8L\x0f\0\0\0\x2f\x01\x40\0\0"
        "\x07\x10\xfd\x8f\xfe\x07\x22\xa2\xff\x01\0ANMF\x28\0\0\0\0\0\0\0\0\0\x01\0\0\x01\0\0\x64"
        "\0\0\0VP8L\x0f\0\0\0\x2f\x01\x40\0\0\x07\x10\xd1\xff\xfe\x07\x22\xa2\xff\x01\0",
        140);
    for (const std::string& webp : {still, animated}) {
        const ReportImage image = ReadReportImage(Write(L"picture.webp", webp));
        if (image.problem) {
            EXPECT_EQ(image.problem, ImageProblem::kNoCodec) << "Wine has no WebP codec";
        } else {
            ASSERT_TRUE(image.histogram) << "a system with the codec reads it";
            EXPECT_EQ(image.width, 2u);
        }
    }
}

}  // namespace
}  // namespace tintframe::testing
