#include "ui/portable/ini_integer.h"

#include <gtest/gtest.h>

#include <string_view>

namespace tintframe {
namespace {

struct IniIntegerCase {
    std::string_view text;
    int expected;  // with the fallback 42
};

class IniIntegerTest : public testing::TestWithParam<IniIntegerCase> {};

TEST_P(IniIntegerTest, ReadsTheSettingsFileNumberRule) {
    EXPECT_EQ(ParseIniInteger(GetParam().text, 42), GetParam().expected)
        << "text: \"" << GetParam().text << "\"";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IniIntegerTest,
    testing::Values(
        // Decimal, signs and leading spaces.
        IniIntegerCase{"0", 0}, IniIntegerCase{"1", 1}, IniIntegerCase{"2", 2},
        IniIntegerCase{"7", 7}, IniIntegerCase{"+5", 5}, IniIntegerCase{"-5", -5},
        IniIntegerCase{"-0", 0}, IniIntegerCase{"007", 7}, IniIntegerCase{"   12", 12},
        IniIntegerCase{"  -3", -3},
        // The 32-bit range, exactly at and just past its ends.
        IniIntegerCase{"2147483647", 2147483647}, IniIntegerCase{"2147483648", 42},
        IniIntegerCase{"-2147483648", -2147483647 - 1}, IniIntegerCase{"-2147483649", 42},
        IniIntegerCase{"99999999999999999999999", 42}, IniIntegerCase{"0000000000000000000001", 1},
        // Each hexadecimal prefix, digits in either case.
        IniIntegerCase{"$1F", 31}, IniIntegerCase{"$1f", 31}, IniIntegerCase{"x1", 1},
        IniIntegerCase{"X10", 16}, IniIntegerCase{"0x0", 0}, IniIntegerCase{"0XfF", 255},
        IniIntegerCase{"  $10", 16}, IniIntegerCase{"  0x10", 16},
        // Hexadecimal: the top half is negative; past 32 bits is no number.
        IniIntegerCase{"$7FFFFFFF", 2147483647}, IniIntegerCase{"$80000000", -2147483647 - 1},
        IniIntegerCase{"$FFFFFFFF", -1}, IniIntegerCase{"0xFFFFFFFE", -2},
        IniIntegerCase{"$100000000", 42}, IniIntegerCase{"$000000001", 1},
        // A prefix without digits, or a sign before one.
        IniIntegerCase{"$", 42}, IniIntegerCase{"x", 42}, IniIntegerCase{"0x", 42},
        IniIntegerCase{"0X", 42}, IniIntegerCase{"-$1", 42}, IniIntegerCase{"+0x1", 42},
        IniIntegerCase{"$-1", 42}, IniIntegerCase{"$$1", 42}, IniIntegerCase{"0x0x1", 42},
        // Nothing, or anything else, before, inside or after the number.
        IniIntegerCase{"", 42}, IniIntegerCase{"   ", 42}, IniIntegerCase{"+", 42},
        IniIntegerCase{"-", 42}, IniIntegerCase{"yes", 42}, IniIntegerCase{"1 ", 42},
        IniIntegerCase{"1x", 42}, IniIntegerCase{"1.5", 42}, IniIntegerCase{"$1G", 42},
        IniIntegerCase{"\t1", 42}, IniIntegerCase{"--1", 42}, IniIntegerCase{"1 2", 42},
        IniIntegerCase{std::string_view("1\0", 2), 42}));

TEST(IniIntegerFallbackTest, TheCallersDefaultComesBack) {
    EXPECT_EQ(ParseIniInteger("", 1), 1);
    EXPECT_EQ(ParseIniInteger("0x", 0), 0);
    EXPECT_EQ(ParseIniInteger("yes", -7), -7);
}

}  // namespace
}  // namespace tintframe
