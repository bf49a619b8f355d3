#pragma once

#include <string>

#include "ui/buttons.h"
#include "ui/file_dialog.h"
#include "ui/form.h"
#include "ui/memo.h"
#include "ui/menu.h"
#include "ui/static_controls.h"

namespace tintframe {

// How the written page is opened: the checked radio button of the main window.
enum TOpenWay { owAssociated = 0, owIE = 1, owNN = 2 };

// The main window: drop an image on it, or open one from the menu, and it
// writes the test page and hands it to the browser.
class TForm1 final : public ui::Form {
public:
    TForm1(ui::Application& app, ui::DesktopServices& services);

    // Components, in the order of the form description.
    ui::Memo Memo1;
    ui::StaticText StaticText1;
    ui::Label Label1;
    ui::MainMenu MainMenu1;
    ui::MenuItem N1, N2, N3, N4, N5, N6;
    ui::RadioButton RB_Direct, RB_IE, RB_NN;
    ui::MenuItem N7, I1, N8;
    ui::FileDialog OpenDialog1;
    ui::CheckBox Chk_TopMost;
    ui::CheckBox Chk_SaveHTML;
    ui::FileDialog SaveDialog1;
    ui::CheckBox Chk_Rerative;

    // Folder of the executable, ending with "\"; browser executables, empty when not set.
    std::wstring ExeDir;
    std::wstring IEPath;
    std::wstring NNPath;

    void FormCreate();
    void FormShow();
    void Chk_TopMostClick();
    void ApplyTopMost();
    // The first of the files dropped on the window.
    void WMDropFiles(const std::wstring& imagePath);
    void N3Click();
    void N5Click();
    void I1Click();
    void N8Click();
    // Saves the settings; the window always closes, even when they cannot be saved.
    void FormCloseQuery(bool& canClose);
    void N6Click();
    // Writes the page for `imagePath` and opens it as chosen.
    void CreateTestPage(const std::wstring& imagePath);

    TOpenWay OpenWay() const;

private:
    void LayOut();
    // The settings file "tintframe.ini" beside the program.
    void LoadSettings();
    void SaveSettings();
    // Lets the user pick a browser's executable into `path`; `choice` can be
    // selected while that names an existing file.
    void ChooseBrowser(const char* filter, std::wstring& path, ui::RadioButton& choice);
    // A path the settings file can hold: itself, or its short name when it
    // has characters the ANSI code page lacks; empty when neither will do.
    static std::wstring StorablePath(const std::wstring& path);
    void OpenPage(const std::wstring& pagePath);
};

}  // namespace tintframe
