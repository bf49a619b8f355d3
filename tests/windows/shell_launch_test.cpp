// The real shell: the page handed to a browser executable arrives as one
// argument, even from a folder with spaces in its name.
#include <gtest/gtest.h>

#include <sstream>

#include "main_window_fixture.h"
#include "ui/desktop_services.h"

namespace tintframe::testing {
namespace {

std::string OwnFolder() {
    char program[MAX_PATH]{};
    GetModuleFileNameA(nullptr, program, MAX_PATH);
    std::string folder(program);
    folder.erase(folder.find_last_of('\\') + 1);
    return folder;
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
