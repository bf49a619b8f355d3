// Whether a JPEG's file holds all of it, told from its markers.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>

#include "gradient_jpegs.h"
#include "image/jpeg_end.h"
#include "memory_reader.h"

namespace tintframe::image {
namespace {

using namespace std::string_literals;

ByteReader Over(std::string bytes) {
    return testing::PiecesOf(std::move(bytes), 3);
}

std::string Segment(char kind, const std::string& body) {
    return testing::JpegSegment(kind, body);
}

// The markers of a baseline JPEG; its scan's data has a stuffed zero and a
// restart marker in it, and the end marker's two bytes come last.
const std::string kBaseline = "\xFF\xD8"s + Segment('\xE0', "JFIF\0\x01\x01\0\0\x01\0\x01\0\0"s) +
                              Segment('\xC0', "\x08\0\x10\0\x10\x01\x01\x11\0"s) +
                              Segment('\xC4', std::string(17, '\x01') + "\x05"s) +
                              Segment('\xDA', "\x01\x01\0\0\x3F\0"s) +
                              "\x12\xFF\x00\x34\xFF\xD0\x56\x78"s + "\xFF\xD9"s;

std::string Progressive() {
    return {reinterpret_cast<const char*>(testing::kProgressiveGradient),
            sizeof testing::kProgressiveGradient};
}

TEST(JpegStructure, AFileCutAnywhereBeforeItsEndMarkerIsIncomplete) {
    const JpegStructure whole = ReadJpegStructure(Over(kBaseline));
    EXPECT_TRUE(whole.complete);
    EXPECT_FALSE(whole.progressive);
    EXPECT_EQ(whole.mostRowsABlock, 1);
    EXPECT_EQ(whole.width, 16u);
    EXPECT_EQ(whole.height, 16u);
    for (std::size_t size = 0; size < kBaseline.size(); ++size) {
        EXPECT_FALSE(ReadJpegStructure(Over(kBaseline.substr(0, size))).complete) << size;
    }
    // What follows the end marker is not the picture's.
    EXPECT_TRUE(ReadJpegStructure(Over(kBaseline + "trailing"s)).complete);

    const std::string progressive = Progressive();
    const JpegStructure all = ReadJpegStructure(Over(progressive));
    EXPECT_TRUE(all.complete);
    EXPECT_TRUE(all.progressive);
    EXPECT_EQ(all.mostRowsABlock, 1) << "ImageMagick keeps every channel whole at quality 90";
    EXPECT_EQ(all.width, 64u);
    EXPECT_EQ(all.height, 64u);
    // Chroma halved both ways, as cameras write it: luma blocks stand for 2 rows.
    const std::string halved =
        "\xFF\xD8"s + Segment('\xC0', "\x08\0\x10\0\x10\x03\x01\x22\0\x02\x11\x01\x03\x11\x01"s) +
        "\xFF\xD9"s;
    EXPECT_EQ(ReadJpegStructure(Over(halved)).mostRowsABlock, 2);
    const std::size_t fourthScan =
        progressive.find("\xFF\xDA"s, progressive.find("\xFF\xDA"s) + 200);
    ASSERT_NE(fourthScan, std::string::npos);
    const JpegStructure cut = ReadJpegStructure(Over(progressive.substr(0, fourthScan + 10)));
    EXPECT_FALSE(cut.complete);
    EXPECT_TRUE(cut.progressive);
    EXPECT_FALSE(ReadJpegStructure(Over("\x89PNG\r\n\x1A\n"s)).complete);
}

}  // namespace
}  // namespace tintframe::image
