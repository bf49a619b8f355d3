// The program's manifest, compiled into this test program as into the program.
#include <gtest/gtest.h>
#include <windows.h>

namespace {

TEST(ManifestTest, AsksForCommonControlsSixAndSystemDpiAwareness) {
    // The process's activation context sends comctl32.dll to the version 6 assembly.
    ACTCTX_SECTION_KEYED_DATA redirection{};
    redirection.cbSize = sizeof redirection;
    EXPECT_TRUE(FindActCtxSectionStringW(0, nullptr, ACTIVATION_CONTEXT_SECTION_DLL_REDIRECTION,
                                         L"comctl32.dll", &redirection));
    // And declares the program aware of the system's pixel density.
    wchar_t setting[16]{};
    SIZE_T written = 0;
    EXPECT_TRUE(QueryActCtxSettingsW(0, nullptr,
                                     L"http://schemas.microsoft.com/SMI/2005/WindowsSettings",
                                     L"dpiAware", setting, 16, &written));
    EXPECT_STREQ(setting, L"true");
}

}  // namespace
