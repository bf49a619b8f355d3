// Reading image files with the imaging component: each format the program
// names, transparency, animations, pictures too large to count whole, odd
// names, and the files it cannot read.
#include <gtest/gtest.h>
#include <windows.h>
// After windows.h, which it needs.
#include <wincodec.h>

#include <array>
#include <cstdlib>
#include <functional>
#include <string>

#include "gradient_jpegs.h"
#include "report/report_image.h"
#include "temp_folder.h"
#include "test_images.h"
#include "ui/application.h"
#include "ui/files.h"
#include "ui/image_file.h"

namespace tintframe::testing {
namespace {

using ui::ImageFailure;

// A picture read whole, every frame, for small test images.
struct ImageFileRead {
    ImageFailure failure = ImageFailure::kNone;
    ui::PictureInfo info;
    std::vector<ui::BgraImage> frames;
    ui::BgraImage image;  // the first frame
};

class Collected final : public ui::PictureSink {
public:
    ImageFileRead read;
    bool Start(const ui::PictureInfo& info) override {
        read.info = info;
        return true;
    }
    bool Rows(std::uint32_t frame, std::uint32_t y, std::uint32_t x0, std::uint32_t step,
              std::size_t count, std::size_t rows, std::span<const std::uint8_t> bgra,
              std::size_t stride) override {
        while (read.frames.size() <= frame) {
            ui::BgraImage& image = read.frames.emplace_back();
            image.width = read.info.width;
            image.height = read.info.height;
            image.stride = image.width * 4;
            image.pixels.assign(image.stride * image.height, 0);
        }
        ui::BgraImage& image = read.frames[frame];
        for (std::size_t r = 0; r < rows; ++r) {
            for (std::size_t i = 0; i < count; ++i) {
                std::copy_n(bgra.data() + r * stride + i * 4, 4,
                            image.pixels.data() + (y + r) * image.stride + (x0 + i * step) * 4);
            }
        }
        return true;
    }
};

ImageFileRead ReadImageFile(const std::wstring& path) {
    Collected collected;
    collected.read.failure = ui::ReadPicture(path, collected);
    if (!collected.read.frames.empty()) collected.read.image = collected.read.frames[0];
    return collected.read;
}

constexpr Pixel kLeft{0xC0, 0x20, 0x30};
constexpr Pixel kRight{0x10, 0x50, 0xE0};

// Two fields side by side, each a whole JPEG block wide and tall, so that
// even a lossy coding keeps them apart.
Picture TwoFields() {
    return LeftAndRight(32, 16, 16, kLeft, kRight);
}

class ImageFileTest : public ::testing::Test {
public:
    // The cases' writers call these.
    std::wstring Write(const std::wstring& name, const std::string& bytes) {
        const std::wstring path = folder.Path() + name;
        EXPECT_TRUE(ui::WriteWholeFile(path, bytes));
        return path;
    }
    std::wstring Encode(const std::wstring& name, REFGUID container, const Picture& picture,
                        WICPixelFormatGUID format) {
        const std::wstring path = folder.Path() + name;
        EXPECT_TRUE(EncodeWithWic(path, container, picture, format));
        return path;
    }

protected:
    // The application makes the thread a COM apartment, as in the program.
    ui::Application app;
    TempFolder folder{L"tintframe images"};
};

Pixel PixelAt(const ui::BgraImage& image, std::size_t x, std::size_t y) {
    const std::uint8_t* p = image.pixels.data() + y * image.stride + x * 4;
    return {p[2], p[1], p[0], p[3]};
}

void ExpectNear(Pixel got, Pixel wanted, int tolerance) {
    EXPECT_NEAR(got.red, wanted.red, tolerance);
    EXPECT_NEAR(got.green, wanted.green, tolerance);
    EXPECT_NEAR(got.blue, wanted.blue, tolerance);
    EXPECT_EQ(got.alpha, wanted.alpha);
}

struct FormatCase {
    const char* name;
    // Writes the picture into the folder in its format; returns the path.
    std::function<std::wstring(ImageFileTest&, const Picture&)> write;
    int tolerance;  // JPEG's coding is lossy
};

void PrintTo(const FormatCase& c, std::ostream* out) {
    *out << c.name;
}

class ImageFormatTest : public ImageFileTest, public ::testing::WithParamInterface<FormatCase> {};

TEST_P(ImageFormatTest, GivesThePixelsOfItsFirstFrame) {
    const std::wstring path = GetParam().write(*this, TwoFields());
    const ImageFileRead read = ReadImageFile(path);
    ASSERT_EQ(read.failure, ImageFailure::kNone);
    const ui::BgraImage& image = read.image;
    EXPECT_EQ(image.width, 32u);
    EXPECT_EQ(image.height, 16u);
    EXPECT_EQ(read.info.width, 32u);
    EXPECT_EQ(read.info.height, 16u);
    EXPECT_EQ(read.info.frames, 1u);
    ASSERT_EQ(image.pixels.size(), image.stride * image.height);
    ASSERT_GE(image.stride, 32u * 4);
    // A lossy picture's halved chroma is blended across the seam, as
    // Chromium draws it: its fields are looked at two columns in.
    const int inset = GetParam().tolerance > 0 ? 2 : 0;
    for (const auto& [x, y] : {std::pair{0, 0}, {15 - inset, 15}, {3, 8}}) {
        SCOPED_TRACE(::testing::Message() << "at " << x << ", " << y);
        ExpectNear(PixelAt(image, x, y), kLeft, GetParam().tolerance);
    }
    for (const auto& [x, y] : {std::pair{16 + inset, 0}, {31, 15}, {28, 8}}) {
        SCOPED_TRACE(::testing::Message() << "at " << x << ", " << y);
        ExpectNear(PixelAt(image, x, y), kRight, GetParam().tolerance);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Formats, ImageFormatTest,
    ::testing::Values(FormatCase{"Bmp24",
                                 [](ImageFileTest& t, const Picture& p) {
                                     return t.Write(L"two fields.bmp", BmpFile(p, false));
                                 },
                                 0},
                      FormatCase{"Bmp32WithAlpha",
                                 [](ImageFileTest& t, const Picture& p) {
                                     return t.Write(L"two fields alpha.bmp", BmpFile(p, true));
                                 },
                                 0},
                      FormatCase{"Ico",
                                 [](ImageFileTest& t, const Picture& p) {
                                     return t.Write(L"two fields.ico", IcoFile(p));
                                 },
                                 0},
                      FormatCase{
                          "Gif",
                          [](ImageFileTest& t, const Picture& p) {
                              return t.Write(L"two fields.gif", GifFile({p}, {kLeft, kRight}));
                          },
                          0},
                      FormatCase{"Png",
                                 [](ImageFileTest& t, const Picture& p) {
                                     return t.Encode(L"two fields.png", GUID_ContainerFormatPng, p,
                                                     GUID_WICPixelFormat32bppBGRA);
                                 },
                                 0},
                      FormatCase{"JpegNamedGif",
                                 [](ImageFileTest& t, const Picture& p) {
                                     return t.Encode(L"a photo.gif", GUID_ContainerFormatJpeg, p,
                                                     GUID_WICPixelFormat24bppBGR);
                                 },
                                 6},
                      FormatCase{"Jpeg",
                                 [](ImageFileTest& t, const Picture& p) {
                                     return t.Encode(L"two fields.jpg", GUID_ContainerFormatJpeg, p,
                                                     GUID_WICPixelFormat24bppBGR);
                                 },
                                 6}),
    [](const ::testing::TestParamInfo<FormatCase>& info) { return std::string(info.param.name); });

// A JPEG comes as browsers show it, turned by its Exif orientation: the
// quarters where headless Chromium drew a picture's four fields as a page
// background (stored as top left, top right, bottom left, bottom right), for
// every orientation; a value outside 1 to 8 leaves it as stored.
TEST_F(ImageFileTest, AJpegIsTurnedAsItsExifOrientationSays) {
    const std::array<Pixel, 4> fields{Pixel{0xF0, 0x10, 0x10}, Pixel{0x10, 0xF0, 0x10},
                                      Pixel{0x10, 0x10, 0xF0}, Pixel{0xF0, 0xF0, 0x10}};
    const std::wstring plain = Encode(L"stored.jpg", GUID_ContainerFormatJpeg,
                                      Quarters(64, 32, fields), GUID_WICPixelFormat24bppBGR);
    const std::string stored = ReadFileBytes(plain);
    struct Turn {
        unsigned orientation;
        std::size_t width, height;
        std::array<int, 4> shownQuarters;  // the stored field shown in each quarter
    };
    const Turn turns[] = {
        {1, 64, 32, {0, 1, 2, 3}}, {2, 64, 32, {1, 0, 3, 2}}, {3, 64, 32, {3, 2, 1, 0}},
        {4, 64, 32, {2, 3, 0, 1}}, {5, 32, 64, {0, 2, 1, 3}}, {6, 32, 64, {2, 0, 3, 1}},
        {7, 32, 64, {3, 1, 2, 0}}, {8, 32, 64, {1, 3, 0, 2}}, {0, 64, 32, {0, 1, 2, 3}},
        {9, 64, 32, {0, 1, 2, 3}},
    };
    for (const Turn& turn : turns) {
        SCOPED_TRACE("orientation " + std::to_string(turn.orientation));
        const ImageFileRead read =
            ReadImageFile(Write(L"phone " + std::to_wstring(turn.orientation) + L".jpg",
                                WithExifOrientation(stored, turn.orientation)));
        ASSERT_EQ(read.failure, ImageFailure::kNone);
        EXPECT_EQ(read.info.width, turn.width);
        EXPECT_EQ(read.info.height, turn.height);
        ASSERT_EQ(read.image.width, turn.width);
        ASSERT_EQ(read.image.height, turn.height);
        for (std::size_t quarter = 0; quarter < 4; ++quarter) {
            // The middle of each quarter, and its corner pixel at the picture's corner.
            const std::size_t x = quarter % 2 == 0 ? turn.width / 4 : turn.width * 3 / 4;
            const std::size_t y = quarter < 2 ? turn.height / 4 : turn.height * 3 / 4;
            const Pixel wanted = fields[static_cast<std::size_t>(turn.shownQuarters[quarter])];
            ExpectNear(PixelAt(read.image, x, y), wanted, 12);
            ExpectNear(PixelAt(read.image, quarter % 2 == 0 ? 0 : turn.width - 1,
                               quarter < 2 ? 0 : turn.height - 1),
                       wanted, 24);
        }
    }
}

template <std::size_t N>
std::string BytesOf(const std::uint8_t (&bytes)[N]) {
    return {reinterpret_cast<const char*>(bytes), N};
}

// A baseline JPEG cut short, as a download left it, gives the rows headless
// Chromium drew of it, each as the whole file has it, and below them nothing
// (transparent: the page shows there). Chromium drew whole bands of blocks,
// 8 rows high with every channel whole, 16 with chroma halved less the 2
// rows that need the next band's colours.
TEST_F(ImageFileTest, ABaselineJpegCutShortGivesTheRowsChromiumDraws) {
    for (const ChromiumCut& cut : kChromiumCuts) {
        SCOPED_TRACE(cut.name);
        const std::string file(reinterpret_cast<const char*>(cut.file.data()), cut.file.size());
        const ImageFileRead all = ReadImageFile(Write(L"whole.jpg", file));
        ASSERT_EQ(all.failure, ImageFailure::kNone);
        EXPECT_EQ(all.info.arrival, ui::Arrival::kWhole);
        const ImageFileRead read =
            ReadImageFile(Write(L"half downloaded.jpg", file.substr(0, cut.size)));
        ASSERT_EQ(read.failure, ImageFailure::kNone);
        EXPECT_EQ(read.info.arrival, ui::Arrival::kRowsCut);
        ASSERT_EQ(read.image.width, 64u);
        ASSERT_EQ(read.image.height, 64u);
        for (std::size_t y = 0; y < 64; ++y) {
            for (const std::size_t x : {0u, 5u, 63u}) {
                const Pixel got = PixelAt(read.image, x, y);
                if (y < cut.drawnRows) {
                    ExpectNear(got, PixelAt(all.image, x, y), 2);
                } else {
                    EXPECT_EQ(got.alpha, 0) << x << ", " << y;
                }
            }
        }
    }
}

// A progressive JPEG cut in its fourth scan gives the whole picture, coarser,
// as headless Chromium drew it (its column, row by row); Chromium refines the
// blocks of the scan the file breaks off in a little further than the
// imaging component, by at most 5 steps here.
TEST_F(ImageFileTest, AProgressiveJpegCutShortGivesTheWholeCoarserPicture) {
    const std::uint8_t chromium[64] = {
        0xFC, 0xFA, 0xF8, 0xF4, 0xF0, 0xEA, 0xE5, 0xE3, 0xE1, 0xDE, 0xD9, 0xD5, 0xD2,
        0xCE, 0xC9, 0xC5, 0xBE, 0xBB, 0xB6, 0xB2, 0xAE, 0xAA, 0xA5, 0xA2, 0x9E, 0x9A,
        0x95, 0x91, 0x8E, 0x8A, 0x85, 0x82, 0x7D, 0x79, 0x74, 0x70, 0x6D, 0x69, 0x64,
        0x61, 0x5D, 0x59, 0x54, 0x50, 0x4D, 0x49, 0x44, 0x40, 0x39, 0x36, 0x31, 0x2D,
        0x2A, 0x26, 0x21, 0x1D, 0x1C, 0x19, 0x13, 0x0E, 0x09, 0x06, 0x04, 0x02};
    const std::string file = BytesOf(kProgressiveGradient);
    std::size_t scan = 0;
    for (int i = 0; i < 4; ++i) scan = file.find("\xFF\xDA", scan + 1);
    ASSERT_NE(scan, std::string::npos);
    const ImageFileRead read = ReadImageFile(Write(L"progressive.jpg", file.substr(0, scan + 10)));
    ASSERT_EQ(read.failure, ImageFailure::kNone);
    EXPECT_EQ(read.info.arrival, ui::Arrival::kScansCut);
    ASSERT_EQ(read.image.height, 64u);
    for (std::size_t y = 0; y < 64; ++y) {
        const std::uint8_t c = chromium[y];
        ExpectNear(PixelAt(read.image, 5, y), Pixel{c, c, c}, 5);
    }
    // Cut before any scan there is nothing to draw: the file is said to be cut.
    EXPECT_EQ(ReadImageFile(Write(L"headers only.jpg", file.substr(0, 200))).failure,
              ImageFailure::kCut);
}

TEST_F(ImageFileTest, AnAnimationGivesEveryFrame) {
    const Pixel red{0xFF, 0, 0};
    const Pixel blue{0, 0, 0xFF};
    const std::wstring path =
        Write(L"animation.gif", GifFile({Solid(4, 4, red), Solid(4, 4, blue)}, {red, blue}));
    const ImageFileRead read = ReadImageFile(path);
    ASSERT_EQ(read.failure, ImageFailure::kNone);
    EXPECT_EQ(read.info.frames, 2u);
    ASSERT_EQ(read.frames.size(), 2u);
    EXPECT_EQ(PixelAt(read.frames[0], 0, 0), red);
    EXPECT_EQ(PixelAt(read.frames[1], 3, 3), blue);
}

// What a page shows of a pixel that is not opaque: its colour over the
// page's white. The histogram counts that, and the samples' tile shows it.
struct TransparencyCase {
    const char* name;
    std::function<std::wstring(ImageFileTest&)> write;
    std::uint32_t darkest;  // 0xRRGGBB over white
    std::uint32_t lightest;
};

void PrintTo(const TransparencyCase& c, std::ostream* out) {
    *out << c.name;
}

class TransparencyTest : public ImageFileTest,
                         public ::testing::WithParamInterface<TransparencyCase> {};

constexpr Pixel kHalfBlack{0, 0, 0, 128};
constexpr Pixel kClear{0, 0, 0, 0};
constexpr Pixel kBlack{0, 0, 0};

TEST_P(TransparencyTest, CountsOverWhiteAsAPageShowsIt) {
    const std::wstring path = GetParam().write(*this);
    const ReportImage image = ReadReportImage(path);
    ASSERT_FALSE(image.problem);
    ASSERT_TRUE(image.histogram);
    EXPECT_EQ(Packed(image.histogram->Darkest()), GetParam().darkest);
    EXPECT_EQ(Packed(image.histogram->Lightest()), GetParam().lightest);
    // The tile's top left pixel, as the samples show it.
    ASSERT_TRUE(image.tile.Valid());
    DIBSECTION section{};
    ASSERT_NE(GetObjectW(image.tile.Handle(), sizeof section, &section), 0);
    const auto* corner = static_cast<const std::uint8_t*>(section.dsBm.bmBits);
    const std::uint32_t shown = corner[2] << 16 | corner[1] << 8 | corner[0];
    EXPECT_TRUE(shown == GetParam().darkest || shown == GetParam().lightest) << std::hex << shown;
}

INSTANTIATE_TEST_SUITE_P(
    Formats, TransparencyTest,
    ::testing::Values(
        // 0 x 128/255 + 255 x 127/255 = 127.
        TransparencyCase{"HalfTransparentPng",
                         [](ImageFileTest& t) {
                             return t.Encode(L"half.png", GUID_ContainerFormatPng,
                                             Solid(4, 4, kHalfBlack), GUID_WICPixelFormat32bppBGRA);
                         },
                         0x7F7F7F, 0x7F7F7F},
        TransparencyCase{"HalfTransparentBmp",
                         [](ImageFileTest& t) {
                             return t.Write(L"half.bmp", BmpFile(Solid(4, 4, kHalfBlack), true));
                         },
                         0x7F7F7F, 0x7F7F7F},
        TransparencyCase{
            "HalfTransparentIcon",
            [](ImageFileTest& t) { return t.Write(L"half.ico", IcoFile(Solid(4, 4, kHalfBlack))); },
            0x7F7F7F, 0x7F7F7F},
        TransparencyCase{"ClearAndBlackPng",
                         [](ImageFileTest& t) {
                             return t.Encode(L"clear.png", GUID_ContainerFormatPng,
                                             LeftAndRight(4, 4, 2, kClear, kBlack),
                                             GUID_WICPixelFormat32bppBGRA);
                         },
                         0x000000, 0xFFFFFF},
        TransparencyCase{"GifWithATransparentColour",
                         [](ImageFileTest& t) {
                             return t.Write(
                                 L"clear.gif",
                                 GifFile({LeftAndRight(4, 4, 2, kClear, kBlack)}, {kBlack}, 1));
                         },
                         0x000000, 0xFFFFFF}),
    [](const ::testing::TestParamInfo<TransparencyCase>& info) {
        return std::string(info.param.name);
    });

// Every pixel of a large picture comes, never a sample: one-pixel stripes
// and a checkerboard keep their exact count of black and white.
TEST_F(ImageFileTest, ALargePictureGivesEveryPixel) {
    const Pixel white{0xFF, 0xFF, 0xFF};
    for (const auto& [width, height] : {std::pair{8192, 2}, {2, 8192}, {5000, 3}}) {
        SCOPED_TRACE(::testing::Message() << width << " x " << height);
        Picture stripes{width, height, {}};
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) stripes.pixels.push_back((x + y) % 2 ? white : kBlack);
        }
        const std::wstring path = Write(L"large.bmp", BmpFile(stripes, false));
        const ImageFileRead read = ReadImageFile(path);
        ASSERT_EQ(read.failure, ImageFailure::kNone);
        ASSERT_EQ(read.image.width, static_cast<std::size_t>(width));
        ASSERT_EQ(read.image.height, static_cast<std::size_t>(height));
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                ASSERT_EQ(PixelAt(read.image, x, y), (x + y) % 2 ? white : kBlack)
                    << x << ", " << y;
            }
        }
    }
}
TEST_F(ImageFileTest, ANameOutsideTheCodePageIsRead) {
    TempFolder odd(L"画像 한 é €");
    SKIP_UNLESS_MADE(odd);
    const std::wstring oddPath = odd.Path() + L"壁紙 한.bmp";
    ASSERT_TRUE(ui::WriteWholeFile(oddPath, BmpFile(TwoFields(), false)));
    EXPECT_EQ(ReadImageFile(oddPath).failure, ImageFailure::kNone);
}

TEST_F(ImageFileTest, APathLongerThanMaxPathIsRead) {
    std::wstring folderPath = folder.Path();
    while (folderPath.size() < MAX_PATH + 20) {
        folderPath += L"a long folder name\\";
        CreateDirectoryW((L"\\\\?\\" + folderPath).c_str(), nullptr);
    }
    const std::wstring longPath = folderPath + L"wall.bmp";
    {
        const std::string bytes = BmpFile(TwoFields(), false);
        const ui::FileHandle file(CreateFileW((L"\\\\?\\" + longPath).c_str(), GENERIC_WRITE, 0,
                                              nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                                              nullptr));
        DWORD written = 0;
        ASSERT_TRUE(WriteFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written,
                              nullptr));
    }
    const ImageFileRead read = ReadImageFile(longPath);
    EXPECT_EQ(read.failure, ImageFailure::kNone);
    EXPECT_EQ(read.image.width, 32u);
}

struct FailureCase {
    const char* name;
    const wchar_t* file;
    // The file's bytes; none at all for a file that is not there.
    std::function<std::optional<std::string>(ImageFileTest&)> bytes;
    ImageFailure failure;
};

void PrintTo(const FailureCase& c, std::ostream* out) {
    *out << c.name;
}

class ImageFailureTest : public ImageFileTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(ImageFailureTest, SaysWhyThereAreNoPixels) {
    const FailureCase& c = GetParam();
    const std::wstring path = folder.Path() + c.file;
    if (const std::optional<std::string> bytes = c.bytes(*this)) {
        ASSERT_TRUE(ui::WriteWholeFile(path, *bytes));
    }
    const ImageFileRead read = ReadImageFile(path);
    EXPECT_EQ(read.failure, c.failure);
    // Rows read before the damage came to light may have come; the report
    // throws them away with the failure.
    if (c.failure != ImageFailure::kDamaged) {
        EXPECT_TRUE(read.frames.empty());
    }
}

const char kPngSignature[] = "\x89PNG\r\n\x1a\n";

INSTANTIATE_TEST_SUITE_P(
    Files, ImageFailureTest,
    ::testing::Values(
        FailureCase{"NoSuchFile", L"gone.png", [](ImageFileTest&) { return std::nullopt; },
                    ImageFailure::kNotFound},
        FailureCase{"NoSuchFolder", L"no folder\\wall.png",
                    [](ImageFileTest&) { return std::nullopt; }, ImageFailure::kNotFound},
        FailureCase{"TextNamedPng", L"not an image.png",
                    [](ImageFileTest&) { return std::optional<std::string>("<P>hello</P>\r\n"); },
                    ImageFailure::kUnknownFormat},
        FailureCase{"EmptyFile", L"empty.gif",
                    [](ImageFileTest&) { return std::optional<std::string>(""); },
                    ImageFailure::kEmpty},
        FailureCase{"PngSignatureThenJunk", L"junk.png",
                    [](ImageFileTest&) {
                        return std::optional<std::string>(std::string(kPngSignature, 8) +
                                                          std::string(200, '\x5A'));
                    },
                    ImageFailure::kDamaged},
        FailureCase{"PngCutInHalf", L"cut.png",
                    [](ImageFileTest& t) {
                        const std::wstring whole = t.Encode(L"whole.png", GUID_ContainerFormatPng,
                                                            LeftAndRight(64, 64, 20, kLeft, kRight),
                                                            GUID_WICPixelFormat32bppBGRA);
                        const std::string bytes = ReadFileBytes(whole);
                        return std::optional<std::string>(bytes.substr(0, bytes.size() / 2));
                    },
                    ImageFailure::kDamaged},
        FailureCase{"BmpWithoutItsPixels", L"cut.bmp",
                    [](ImageFileTest&) {
                        return std::optional<std::string>(
                            BmpFile(TwoFields(), false).substr(0, 54 + 10));
                    },
                    ImageFailure::kDamaged}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

TEST_F(ImageFileTest, AFileHeldByAnotherProgramCannotBeOpened) {
    const std::wstring path = Write(L"held.bmp", BmpFile(TwoFields(), false));
    const ui::FileHandle held(CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                          FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(held.Valid());
    EXPECT_EQ(ReadImageFile(path).failure, ImageFailure::kCannotOpen);
}

}  // namespace
}  // namespace tintframe::testing
