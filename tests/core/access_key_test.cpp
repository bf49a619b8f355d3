#include "ui/portable/access_key.h"

#include <gtest/gtest.h>

namespace tintframe::ui {
namespace {

TEST(AccessKeyTest, IsTheCharacterAfterASingleAmpersand) {
    struct Case {
        const wchar_t* caption;
        wchar_t key;
    };
    const Case table[] = {
        {L"&OK", L'O'},
        {L"&E-Mail", L'E'},
        {L"関連付けで開く(&A)", L'A'},
        {L"Save && &Quit", L'Q'},  // "&&" is a plain ampersand
        {L"A&&B", 0},
        {L"No key", 0},
        {L"Trailing&", 0},
        {L"", 0},
        {L"&&&x", L'x'},
    };
    for (const Case& c : table) {
        EXPECT_EQ(AccessKeyOf(c.caption), c.key) << static_cast<int>(c.key);
    }
}

}  // namespace
}  // namespace tintframe::ui
