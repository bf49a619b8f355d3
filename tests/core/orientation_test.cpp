// A JPEG's Exif orientation, and its stored rows turned as browsers show them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "image/orientation.h"
#include "memory_reader.h"

namespace tintframe::image {
namespace {

using namespace std::string_literals;

ByteReader Over(std::string bytes) {
    return testing::PiecesOf(std::move(bytes), 5);
}

std::string Segment(char kind, const std::string& body) {
    return testing::JpegSegment(kind, body);
}

// IFD0 of one or two entries, the orientation's SHORT among them.
std::string Exif(bool bigEndian, std::uint16_t value, std::uint16_t type = 3,
                 bool anotherTagFirst = false) {
    const auto two = [&](std::uint16_t v) {
        return bigEndian ? std::string{static_cast<char>(v >> 8), static_cast<char>(v & 0xFF)}
                         : std::string{static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
    };
    const auto four = [&](std::uint32_t v) {
        return bigEndian ? two(static_cast<std::uint16_t>(v >> 16)) +
                               two(static_cast<std::uint16_t>(v & 0xFFFF))
                         : two(static_cast<std::uint16_t>(v & 0xFFFF)) +
                               two(static_cast<std::uint16_t>(v >> 16));
    };
    std::string tiff = bigEndian ? "MM\0*"s : "II*\0"s;
    tiff += four(8) + two(anotherTagFirst ? 2 : 1);
    // ImageWidth, a tag that is not the orientation.
    if (anotherTagFirst) tiff += two(0x0100) + two(3) + four(1) + two(6) + two(0);
    tiff += two(0x0112) + two(type) + four(1) + two(value) + two(0) + four(0);
    return "Exif\0\0"s + tiff;
}

const std::string kSoi = "\xFF\xD8"s;
const std::string kScan = Segment('\xDA', "\x01\x01\x00\x00\x3F\x00"s) + "\x12\x34"s;

TEST(JpegOrientation, IsReadFromTheFirstExifSegmentBeforeTheScan) {
    const std::string jfif = Segment('\xE0', "JFIF\0\x01\x01\0\0\x01\0\x01\0\0"s);
    struct Case {
        const char* name;
        std::string file;
        Orientation orientation;
    };
    const Case cases[] = {
        {"little-endian 6", kSoi + Segment('\xE1', Exif(false, 6)) + kScan,
         Orientation::kQuarterClockwise},
        {"big-endian 8 after JFIF", kSoi + jfif + Segment('\xE1', Exif(true, 8)) + kScan,
         Orientation::kQuarterAnticlockwise},
        {"after another tag", kSoi + Segment('\xE1', Exif(false, 3, 3, true)) + kScan,
         Orientation::kHalfTurn},
        {"XMP before Exif",
         kSoi + Segment('\xE1', "http://ns.adobe.com/xap/1.0/\0<x/>"s) +
             Segment('\xE1', Exif(false, 5)) + kScan,
         Orientation::kTransposed},
        {"none", kSoi + jfif + kScan, Orientation::kAsStored},
        {"0", kSoi + Segment('\xE1', Exif(false, 0)) + kScan, Orientation::kAsStored},
        {"9", kSoi + Segment('\xE1', Exif(false, 9)) + kScan, Orientation::kAsStored},
        {"a LONG, not a SHORT", kSoi + Segment('\xE1', Exif(false, 6, 4)) + kScan,
         Orientation::kAsStored},
        {"after the scan", kSoi + kScan + Segment('\xE1', Exif(false, 6)), Orientation::kAsStored},
        {"cut in its Exif", (kSoi + Segment('\xE1', Exif(false, 6))).substr(0, 20),
         Orientation::kAsStored},
        {"not a JPEG", "\x89PNG\r\n\x1A\n"s + Exif(false, 6), Orientation::kAsStored},
        {"empty", "", Orientation::kAsStored},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(JpegOrientation(Over(c.file)), c.orientation) << c.name;
    }
}

// Stored 3 x 2, the pixels numbered 0 to 5 in their first byte, shown as the
// EXIF orientations define (headless Chromium drew them so, see the Windows
// image tests): written as the shown rows.
TEST(JpegOrientation, RowsAreTurnedIntoTheBlockTheyAreShownAs) {
    struct Case {
        Orientation orientation;
        std::uint32_t width, height;
        std::vector<std::uint8_t> shown;
    };
    const Case cases[] = {
        {Orientation::kAsStored, 3, 2, {0, 1, 2, 3, 4, 5}},
        {Orientation::kMirrored, 3, 2, {2, 1, 0, 5, 4, 3}},
        {Orientation::kHalfTurn, 3, 2, {5, 4, 3, 2, 1, 0}},
        {Orientation::kFlipped, 3, 2, {3, 4, 5, 0, 1, 2}},
        {Orientation::kTransposed, 2, 3, {0, 3, 1, 4, 2, 5}},
        {Orientation::kQuarterClockwise, 2, 3, {3, 0, 4, 1, 5, 2}},
        {Orientation::kTransverse, 2, 3, {5, 2, 4, 1, 3, 0}},
        {Orientation::kQuarterAnticlockwise, 2, 3, {2, 5, 1, 4, 0, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.orientation));
        EXPECT_EQ(SwapsSides(c.orientation), c.width == 2);
        // Each stored row on its own, laid into the shown picture where its block says.
        std::vector<std::uint8_t> shown(6 * 4, 0xEE);
        for (std::uint32_t y = 0; y < 2; ++y) {
            std::vector<std::uint8_t> row(3 * 4 + 4, 0xAA);  // a stride wider than the row
            for (std::uint8_t x = 0; x < 3; ++x) row[x * 4] = static_cast<std::uint8_t>(y * 3 + x);
            const ShownBlock block = ShowRows(c.orientation, 3, 2, y, 1, row, row.size());
            ASSERT_EQ(block.width * block.height, 3u);
            ASSERT_LE(block.x + block.width, c.width);
            ASSERT_LE(block.y + block.height, c.height);
            for (std::size_t by = 0; by < block.height; ++by) {
                for (std::size_t bx = 0; bx < block.width; ++bx) {
                    std::copy_n(block.pixels.data() + (by * block.width + bx) * 4, 4,
                                shown.data() + ((block.y + by) * c.width + block.x + bx) * 4);
                }
            }
        }
        std::vector<std::uint8_t> firstBytes;
        for (std::size_t i = 0; i < 6; ++i) firstBytes.push_back(shown[i * 4]);
        EXPECT_EQ(firstBytes, c.shown);
        // Both rows at once give the same.
        std::vector<std::uint8_t> both(2 * 12);
        for (std::uint8_t i = 0; i < 6; ++i) both[i * 4] = i;
        const ShownBlock whole = ShowRows(c.orientation, 3, 2, 0, 2, both, 12);
        ASSERT_EQ(whole.width, c.width);
        ASSERT_EQ(whole.height, c.height);
        for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(whole.pixels[i * 4], c.shown[i]) << i;
    }
}

}  // namespace
}  // namespace tintframe::image
