// The main window's form description: every position, caption and setting in one place.
#include <algorithm>
#include <array>
#include <string>

#include "image/image_format.h"
#include "main_window/frm_main.h"

namespace tintframe {

using namespace ui;

void TForm1::LayOut() {
    CreateWindowFrom({.left = 130,
                      .top = 130,
                      .clientSize = {431, 213},
                      .caption = "Orvenna Tintframe",
                      .font = {"ＭＳ Ｐゴシック", -12, SHIFTJIS_CHARSET}});
    OnShow = [this] { FormShow(); };
    OnShown = [this] { FormShown(); };
    OnDropFiles = [this](const std::wstring& imagePath) { WMDropFiles(imagePath); };
    OnCloseQuery = [this](bool& canClose) { FormCloseQuery(canClose); };

    const std::array<ControlPlacement, 9> controls{{
        {StaticText1,
         {{4, 0, 423, 16},
          "テストしたい画像を、ドラッグ＆ドロップして下さい。",
          kAnchorLeft | kAnchorTop | kAnchorRight,
          1}},
        {RB_Direct, {{4, 22, 113, 17}, "関連付けで開く(&A)", kAnchorLeftTop, 2}},
        {RB_IE, {{128, 22, 75, 17}, "&IEから開く", kAnchorLeftTop, 3}},
        {RB_NN, {{212, 22, 81, 17}, "&NNから開く", kAnchorLeftTop, 4}},
        {Chk_TopMost, {{308, 22, 123, 17}, "常に手前に表示(&T)", kAnchorLeftTop, 5}},
        {Chk_SaveHTML, {{4, 40, 187, 17}, "作成したHTMLファイルを保存(&S)", kAnchorLeftTop, 6}},
        {Chk_Rerative, {{212, 40, 195, 17}, "画像ファイルを相対パスに変換(&R)", kAnchorLeftTop, 7}},
        {Label1, {{6, 62, 117, 12}, "<BODY>タグ内のHTML"}},
        {Memo1, {{4, 78, 423, 132}, "", kAnchorAll, 0}},
    }};
    AddControls(controls);
    RB_Direct.SetChecked(true);
    Chk_TopMost.OnClick = [this] { Chk_TopMostClick(); };
    Memo1.SetFont({"FixedSys", -12, SHIFTJIS_CHARSET});
    Memo1.OnChange = [this] { Memo1Change(); };

    const std::array<MenuLine, 14> menu{{
        {&N1, nullptr, "ファイル(&F)"},
        {&N3, &N1, "画像を開く(&O)"},
        {&N7, &N1, "ブラウザのパス指定(&B)"},
        {&I1, &N7, "&InternetExplorer"},
        {&N8, &N7, "&NetscapeNavigator"},
        {&N4, &N1, "-"},
        {&N9, &N1, "作り直す(&M)\tF5"},
        {&N10, &N1, "-"},
        {&N5, &N1, "終了(&X)"},
        {&N11, nullptr, "表示(&V)"},
        {&N12, &N11, "読みやすさ(&L)"},
        {&LiveViewItem, &N11, "ライブ表示(&V)"},
        {&N2, nullptr, "ヘルプ(&H)"},
        {&N6, &N2, "バージョン情報(&A)"},
    }};
    MainMenu1.Build(menu, 1000);
    SetMainMenu(MainMenu1);
    // The options stand where they are designed, so the window is never
    // narrower than their row (each edge scaled, as they are); the editor
    // keeps three lines and its scroll bars. The frame counts the menu bar,
    // so after it.
    int right = 0;
    for (const CheckBox* option : {&Chk_TopMost, &Chk_Rerative}) {
        RECT at{};
        GetWindowRect(option->Handle(), &at);
        MapWindowPoints(nullptr, Handle(), reinterpret_cast<POINT*>(&at), 2);
        right = std::max<int>(right, at.right);
    }
    // Not wider than designed, which the scaled edges may pass by a pixel.
    const Size designed = ScaleSize({431, 78 + 68}, TextHeight());
    SetMinimumSize(FrameSizeFor({std::min(right, designed.width), designed.height}));
    N3.OnClick = [this] { N3Click(); };
    N5.OnClick = [this] { N5Click(); };
    I1.OnClick = [this] { I1Click(); };
    N8.OnClick = [this] { N8Click(); };
    N9.OnClick = [this] { N9Click(); };
    N12.OnClick = [this] { N12Click(); };
    LiveViewItem.OnClick = [this] { LiveViewItemClick(); };
    N6.OnClick = [this] { N6Click(); };
    // Nothing to make again before the first page.
    N9.SetEnabled(false);

    const std::array<ShortcutLine, 1> shortcuts{{
        {VK_F5, 0, N9},
    }};
    SetShortcuts(shortcuts);

    // The report follows the editor once the typing pauses.
    Timer1.Interval = 300;
    Timer1.OnTimer = [this] { Timer1Timer(); };
    AddTimer(Timer1);
    // The open tab follows the editor after the same pause.
    LiveTimer.Interval = 300;
    LiveTimer.OnTimer = [this] { LiveTimerTimer(); };
    AddTimer(LiveTimer);

    const std::string images = image::ShownImagePattern();
    OpenDialog1.Filter = "画像ファイル(" + images + ")|" + images + "|すべてのファイル(*.*)|*.*";
    OpenDialog1.FilterIndex = 1;
    OpenDialog1.Options = OFN_HIDEREADONLY;
    SaveDialog1.DefaultExt = L"html";
    SaveDialog1.Filter =
        "HTML(*.htm)|*.htm|HTML(*.html)|*.html|テキスト(*.txt)|*.txt|すべてのファイル(*.*)|*.*";
    SaveDialog1.FilterIndex = 1;
    // The system asks before an existing file (the user's own page, or the
    // image itself under すべてのファイル) is replaced.
    SaveDialog1.Options = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;

    SetDesignedClientSize({431, 213});
}

}  // namespace tintframe
