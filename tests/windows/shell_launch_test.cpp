// The real shell: the page handed to a browser executable arrives as one
// argument, even from a folder with spaces in its name.
#include <gtest/gtest.h>

#include <sstream>

#include "main_window_fixture.h"
#include "test_page/path_parts.h"
#include "text/code_page.h"
#include "ui/desktop_services.h"
#include "ui/files.h"

namespace tintframe::testing {
namespace {

std::string OwnFolder() {
    return std::string(FolderPart(ui::ExecutablePath(), SystemCodePage()));
}

// Waits for the recording browser's report; empty if it never comes.
std::string AwaitReport(const std::string& path) {
    for (int i = 0; i < 300; ++i) {
        const std::string report = ReadFileBytes(path);
        if (report != "<missing>") return report;
        Sleep(50);
    }
    return "";
}

TEST(ShellLaunchTest, BrowserReceivesThePagePathAsOneArgument) {
    ui::Application app;
    TempFolder folder("page folder with spaces");
    TForm1 form(app, ui::SystemDesktopServices());
    form.ExeDir = folder.Path();
    form.IEPath = OwnFolder() + "record_command_line.exe";
    const std::string report = OwnFolder() + "received.txt";
    DeleteFileA(report.c_str());
    form.RB_IE.SetChecked(true);

    form.CreateTestPage("C:\\pics\\wall.gif");

    std::istringstream lines(AwaitReport(report));
    std::string commandLine, count, argument;
    std::getline(lines, commandLine);
    std::getline(lines, count);
    std::getline(lines, argument);
    EXPECT_NE(commandLine.find("\"" + folder.Path() + "test.htm\""), std::string::npos)
        << commandLine;
    EXPECT_EQ(count, "1");
    EXPECT_EQ(argument, folder.Path() + "test.htm");
    DeleteFileA(report.c_str());
}

}  // namespace
}  // namespace tintframe::testing
