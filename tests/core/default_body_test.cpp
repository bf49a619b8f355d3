#include "test_page/default_body.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <regex>
#include <string>
#include <vector>

#include "reference_page.h"
#include "test_page/page.h"

namespace tintframe {
namespace {

struct Cell {
    std::uint32_t colour;
    char letter;
};

// Reads a colour row back into its cells; fails the test on any other shape.
std::vector<Cell> ParseRow(const std::string& row) {
    static const std::regex kCell("<FONT COLOR=\"#([0-9A-F]{6})\">(.)</FONT>");
    const std::string head = "<FONT SIZE=3>";
    const std::string tail = "</FONT><BR>";
    EXPECT_EQ(row.substr(0, head.size()), head);
    EXPECT_EQ(row.substr(row.size() - tail.size()), tail);
    const std::string cells = row.substr(head.size(), row.size() - head.size() - tail.size());

    std::vector<Cell> out;
    std::size_t consumed = 0;
    for (auto it = std::sregex_iterator(cells.begin(), cells.end(), kCell);
         it != std::sregex_iterator(); ++it) {
        EXPECT_EQ(static_cast<std::size_t>(it->position()), consumed) << "gap in " << row;
        consumed += it->length();
        out.push_back({static_cast<std::uint32_t>(std::stoul((*it)[1].str(), nullptr, 16)),
                       (*it)[2].str()[0]});
    }
    EXPECT_EQ(consumed, cells.size());
    return out;
}

std::string Letters(const std::vector<Cell>& cells) {
    std::string text;
    for (const auto& cell : cells) text += cell.letter;
    return text;
}

// An even fade from `from` to `to` over 21 cells, rounded down. The table of
// shipped colours follows it except for the FF-to-00 fade, which is one lower
// at cells 4, 8 and 16; this independent rule checks every generated cell.
int Channel(int from, int to, int k) {
    const int even = from + (to - from) * k / 20 - ((to - from) * k % 20 < 0 ? 1 : 0);
    const bool quirk = from == 0xFF && to == 0x00 && (k == 4 || k == 8 || k == 16);
    return quirk ? even - 1 : even;
}

std::uint32_t Fade(std::uint32_t from, std::uint32_t to, int k) {
    std::uint32_t colour = 0;
    for (int shift : {16, 8, 0}) {
        const int channel = Channel(static_cast<int>(from >> shift & 0xFF),
                                    static_cast<int>(to >> shift & 0xFF), k);
        colour |= static_cast<std::uint32_t>(channel) << shift;
    }
    return colour;
}

TEST(DefaultPageBody, FixedLinesAroundSixteenColourRows) {
    const auto lines = DefaultPageBody();
    ASSERT_EQ(lines.size(), 26u);
    const std::vector<std::pair<int, std::string>> fixed = {{1, "<H1>BACKGROUND IMAGE TEST</H1>"},
                                                            {2, "<BR>"},
                                                            {3, "<BR>"},
                                                            {4, "<B>"},
                                                            {13, "<BR>"},
                                                            {22, "</B>"},
                                                            {23, "<BR>"},
                                                            {24, "<BR>"},
                                                            {25, "By Orvenna Tintframe<BR>"},
                                                            {26, "<BR>"}};
    for (const auto& [number, text] : fixed) EXPECT_EQ(lines[number - 1], text) << number;
    for (int number : {5, 6, 7, 8, 9, 10, 11, 12, 14, 15, 16, 17, 18, 19, 20, 21}) {
        EXPECT_EQ(lines[number - 1].size(), 654u) << "line " << number;
    }
}

TEST(DefaultPageBody, ColourRowsFadeInFromWhiteAndOutToBlack) {
    const std::vector<std::uint32_t> fadeIn = {0xFF0000, 0x0000FF, 0x00FF00, 0xFFFF00,
                                               0x00FFFF, 0xFF00FF, 0xFF8000, 0x808080};
    const std::vector<std::uint32_t> fadeOut = {0xFF0000, 0x0000FF, 0x00FF00, 0xFFFF00,
                                                0x00FFFF, 0xFF00FF, 0xFF8040, 0x808080};
    const auto lines = DefaultPageBody();
    for (int row = 0; row < 8; ++row) {
        const auto in = ParseRow(lines[4 + row]);
        const auto out = ParseRow(lines[13 + row]);
        ASSERT_EQ(in.size(), 21u);
        ASSERT_EQ(out.size(), 21u);
        for (int k = 0; k < 21; ++k) {
            EXPECT_EQ(in[k].colour, Fade(0xFFFFFF, fadeIn[row], k)) << "in " << row << "/" << k;
            EXPECT_EQ(out[k].colour, Fade(fadeOut[row], 0, k)) << "out " << row << "/" << k;
        }
        const std::string text = row == 7 ? "BACKGRAUND IMAGE TEST" : "BACKGROUND IMAGE TEST";
        EXPECT_EQ(Letters(in), text);
        EXPECT_EQ(Letters(out), text);
    }
}

TEST(DefaultPageBody, MatchesTheKnownCells) {
    const auto lines = DefaultPageBody();
    EXPECT_EQ(lines[4].substr(0, 13 + 3 * 30),
              "<FONT SIZE=3><FONT COLOR=\"#FFFFFF\">B</FONT><FONT COLOR=\"#FFF2F2\">A</FONT>"
              "<FONT COLOR=\"#FFE5E5\">C</FONT>");
    EXPECT_EQ(lines[4].substr(654 - 11 - 30), "<FONT COLOR=\"#FF0000\">T</FONT></FONT><BR>");
    EXPECT_EQ(lines[19].substr(13, 3 * 30),
              "<FONT COLOR=\"#FF8040\">B</FONT><FONT COLOR=\"#F2793C\">A</FONT>"
              "<FONT COLOR=\"#E57339\">C</FONT>");
    EXPECT_EQ(Letters(ParseRow(lines[10])).substr(0, 10), "BACKGROUND");
    EXPECT_EQ(Letters(ParseRow(lines[11])).substr(0, 10), "BACKGRAUND");
}

// The editor starts with these lines, each ended by CR LF; read back, it
// reports exactly the same 26 lines.
TEST(DefaultPageBody, RoundTripsThroughTheEditorText) {
    const auto lines = DefaultPageBody();
    const std::string text = DefaultEditorText();
    EXPECT_TRUE(text.ends_with("\r\n"));
    EXPECT_EQ(reference::EditorLines(text), lines);
}

}  // namespace
}  // namespace tintframe
