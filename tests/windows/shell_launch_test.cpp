// The real shell: the page handed to a browser executable arrives as one
// argument, even from a folder with spaces or characters the code page lacks.
#include <gtest/gtest.h>

#include <sstream>

#include "main_window_fixture.h"
#include "ui/desktop_services.h"
#include "ui/files.h"
#include "ui/wide_text.h"

namespace tintframe::testing {
namespace {

std::wstring OwnFolder() {
    return std::wstring(ui::FolderOf(ui::ExecutablePath()));
}

std::string Utf8(const std::wstring& text) {
    const int size = static_cast<int>(text.size());
    const int length =
        WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), size, bytes.data(), length, nullptr, nullptr);
    return bytes;
}

// Waits for the recording browser's report; empty if it never comes.
std::string AwaitReport(const std::wstring& path) {
    for (int i = 0; i < 300; ++i) {
        const std::string report = ReadFileBytes(path);
        if (report != "<missing>") return report;
        Sleep(50);
    }
    return "";
}

class ShellLaunchTest : public ::testing::TestWithParam<const wchar_t*> {};

TEST_P(ShellLaunchTest, BrowserReceivesThePagePathAsOneArgument) {
    ui::Application app;
    TempFolder folder(GetParam());
    SKIP_UNLESS_MADE(folder);
    TForm1 form(app, ui::SystemDesktopServices());
    form.ExeDir = folder.Path();
    form.IEPath = OwnFolder() + L"record_command_line.exe";
    const std::wstring reports[] = {OwnFolder() + L"received.txt",
                                    OwnFolder() + L"received-utf8.txt"};
    for (const std::wstring& report : reports) DeleteFileW(report.c_str());
    form.RB_IE.SetChecked(true);

    form.CreateTestPage(L"C:\\pics\\wall.gif");

    const std::string page = Utf8(folder.Path() + L"test.htm");
    std::istringstream lines(AwaitReport(reports[0]) + AwaitReport(reports[1]));
    std::string ansiLine, ansiCount, ansiArgument, commandLine, count, argument;
    std::getline(lines, ansiLine);
    std::getline(lines, ansiCount);
    std::getline(lines, ansiArgument);
    std::getline(lines, commandLine);
    std::getline(lines, count);
    std::getline(lines, argument);
    EXPECT_NE(commandLine.find("\"" + page + "\""), std::string::npos) << commandLine;
    EXPECT_EQ(count, "1");
    EXPECT_EQ(argument, page);
    EXPECT_EQ(ansiCount, "1");
    for (const std::wstring& report : reports) DeleteFileW(report.c_str());
}

INSTANTIATE_TEST_SUITE_P(Folders, ShellLaunchTest,
                         ::testing::Values(L"page folder with spaces", L"page folder 한 é #1 %41"));

}  // namespace
}  // namespace tintframe::testing
