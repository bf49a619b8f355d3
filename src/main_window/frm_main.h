#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "legibility/editor_text/default_colour_rule.h"
#include "live/server.h"
#include "report/frm_report.h"
#include "ui/buttons.h"
#include "ui/file_dialog.h"
#include "ui/form.h"
#include "ui/ini_file.h"
#include "ui/memo.h"
#include "ui/menu.h"
#include "ui/static_controls.h"
#include "ui/timer.h"

namespace tintframe {

// How the written page is opened: the checked radio button of the main window.
enum TOpenWay { owAssociated = 0, owIE = 1, owNN = 2 };

// The main window: drop an image on it, or open one from the menu, and it
// writes the test page and hands it to the browser. The legibility report,
// when shown, follows every page and every pause in the editing.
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
    ui::MenuItem N9, N10, N11, N12;
    ui::DelayTimer Timer1;
    // 表示 → ライブ表示, and the pause in the typing after which the open tab follows.
    ui::MenuItem LiveViewItem;
    ui::DelayTimer LiveTimer;
    // The legibility report, made when it is first shown.
    std::optional<TFrm_report> Frm_report;

    // Folder of the executable, ending with "\"; browser executables, empty when not set.
    std::wstring ExeDir;
    std::wstring IEPath;
    std::wstring NNPath;
    // The image of the last page made, for 作り直す; empty before the first.
    std::wstring LastImagePath;

    void FormCreate();
    void FormShow();
    // The main window is on the screen.
    void FormShown();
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
    // 作り直す: the page again from the last image, as dropping it again would.
    void N9Click();
    // 読みやすさ: shows the report, or hides it when shown.
    void N12Click();
    void Memo1Change();
    // A pause in the editing: the report's rows follow the text.
    void Timer1Timer();
    // Writes the page for `imagePath` and opens it as chosen.
    void CreateTestPage(const std::wstring& imagePath);

    TOpenWay OpenWay() const;
    // The live view's server while it runs, with what the open tab reports.
    const live::Server* LiveServer() const { return liveServer_ ? &*liveServer_ : nullptr; }

protected:
    std::optional<LRESULT> HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    // Posted by the live view's server when the page has sent its layout.
    static constexpr UINT kLiveLayoutMessage = WM_APP + 0x120;
    // What ties the report's rows, the served page and its layout to one text.
    static std::size_t TextHash(std::string_view text);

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
    // Writes the page for `imagePath` and opens it.
    void MakePage(const std::wstring& imagePath);
    // Opens a page's file or address as chosen.
    void OpenPage(const std::wstring& target);
    // Whether `imagePath` can be the page's background; if not, the user is told why.
    bool UsableImage(const std::wstring& imagePath);
    // The report's window and settings (frm_main_report.cpp).
    void ShowReport(int showCommand);
    // Where the report first shows: its place from the settings, or beside.
    void PlaceReport();
    void HideReport();
    void ReportClosed();
    // Brings a shown report up to date; a hidden one is, when next shown.
    // A large text is read aside unless the rows are wanted now.
    enum class ReadNow { kNo, kYes };
    void UpdateReport(bool imageChanged, ReadNow now = ReadNow::kNo);
    // The report's page, once read: the image counted again if the page's
    // colour changed, and the rows made for `textHash`'s text.
    void ShowPageInReport(PageColours page, std::size_t textHash);
    // Whether the report's rows were made from the editor's text as it is.
    bool ReportIsOfEditorText();
    // The report's rows acted on in the editor (frm_main_fix.cpp): the caret
    // to where a run's colour is set, and its spellings rewritten.
    void ShowPlaceInEditor(const TextRun& run);
    bool UseSuggestedColour(const TextRun& run, Rgb colour);
    // For a colour no HTML sets: the rule that would set it instead.
    DefaultColourPlan PlanDefaultColour(const TextRun& run, Rgb colour);
    bool AddDefaultColourRule(const TextRun& run, Rgb colour);
    // What the report says of the edit just made, while the text is as it left it.
    void NoteReportEdit(std::string noteUtf8);
    void LoadReportSettings(const ui::IniFile& settings);
    void SaveReportSettings(ui::IniFile& settings);
    // The live view (frm_main_live.cpp).
    void LiveViewItemClick();
    void LiveTimerTimer();
    void LoadLiveSettings(const ui::IniFile& settings);
    void SaveLiveSettings(ui::IniFile& settings);
    // The server, started the first time it is needed; false when the port
    // cannot be opened, which the user is told.
    bool StartLiveServer();
    // Serves the page just written and shows it: the open tab loads it
    // again, or the browser opens it. False when it cannot be served, and
    // the file is to be opened as before.
    bool ShowLive(const std::wstring& pagePath, const std::wstring& imagePath,
                  const std::string& reference);
    // What is served: the last page's image and place, the editor's text now.
    void ServeLivePage();
    // The page's layout (or its refusal) to the report, for the text served.
    void LiveLayoutArrived();

    bool reportImageDue_ = false;
    // Hashes of the editor's text the report's rows were made from, and of
    // the one being read for it.
    std::optional<std::size_t> reportTextHash_;
    std::size_t readTextHash_ = 0;
    // What the last edit of the report's added, and the hash of the text it left.
    std::optional<std::pair<std::size_t, std::string>> reportEditNote_;
    // The page colour the report's image was counted over.
    Rgb reportBackground_{255, 255, 255};
    // Its keys are written once the report has been shown, or when the
    // settings file has them: till then the file stays as it always was.
    bool reportKeysKept_ = false;
    bool reportShownAtStart_ = false;
    std::optional<ui::Bounds> reportPlace_;
    // The share of the report's height its list takes, in thousandths, once
    // the user has dragged the bar or the settings file has it.
    std::optional<int> reportListShare_;

    std::optional<live::Server> liveServer_;
    struct LivePage {
        std::wstring pagePath;
        std::wstring imagePath;
        std::string reference;
    };
    std::optional<LivePage> livePage_;
    // The version of the page last served; the tab's reports name theirs.
    std::uint64_t liveVersion_ = 0;
    // The hash of the editor's text each recent version served holds.
    std::map<std::uint64_t, std::size_t> liveTextHashes_;
    // The server's count of layouts when the report was last given one.
    std::uint64_t liveLayoutsSeen_ = 0;
    // What the report's reads answer @media queries for: the browser's
    // window as its last layout says, while ライブ表示 is on.
    ViewportSize reportViewport_;
    bool liveKeyKept_ = false;
};

}  // namespace tintframe
