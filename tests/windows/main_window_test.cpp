// The main window as laid out: captions, positions, menu, starting state,
// always-on-top, resizing, keyboard and closing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <vector>

#include "layout_expectations.h"
#include "main_window_fixture.h"
#include "test_page/default_body.h"
#include "ui/portable/geometry.h"
#include "ui/wide_text.h"
#include "window_queries.h"

namespace tintframe::testing {
namespace {

using ui::Bounds;

std::wstring MenuText(HMENU menu, int position) {
    wchar_t text[256]{};
    GetMenuStringW(menu, position, text, 256, MF_BYPOSITION);
    return text;
}

TEST_F(MainWindowTest, ControlsCarryTheirCaptionsAtScaledPositions) {
    const DesignedFont gothic{"ＭＳ Ｐゴシック", SHIFTJIS_CHARSET};
    const DesignedPlace table[] = {
        {form.StaticText1,
         "テストしたい画像を、ドラッグ＆ドロップして下さい。",
         {4, 0, 423, 16},
         gothic},
        {form.RB_Direct, "関連付けで開く(&A)", {4, 22, 113, 17}, gothic},
        {form.RB_IE, "&IEから開く", {128, 22, 75, 17}, gothic},
        {form.RB_NN, "&NNから開く", {212, 22, 81, 17}, gothic},
        {form.Chk_TopMost, "常に手前に表示(&T)", {308, 22, 123, 17}, gothic},
        {form.Chk_SaveHTML, "作成したHTMLファイルを保存(&S)", {4, 40, 187, 17}, gothic},
        {form.Chk_Rerative, "画像ファイルを相対パスに変換(&R)", {212, 40, 195, 17}, gothic},
        // The editor has a fixed-pitch font of its own.
        {form.Memo1, nullptr, {4, 78, 423, 132}, {"FixedSys", SHIFTJIS_CHARSET}},
    };
    ExpectDesignedPlaces(table, form.TextHeight());
    ExpectSelfSizedLabel(form.Label1, "<BODY>タグ内のHTML", 6, 62, gothic, form.TextHeight());
}

TEST_F(MainWindowTest, WindowHasItsCaptionPositionAndScaledClientSize) {
    EXPECT_EQ(WindowText(form.Handle()), L"Orvenna Tintframe");
    RECT window{};
    GetWindowRect(form.Handle(), &window);
    EXPECT_EQ(window.left, 130);
    EXPECT_EQ(window.top, 130);
    RECT client{};
    GetClientRect(form.Handle(), &client);
    EXPECT_EQ(client.right, ui::ScaleLength(431, form.TextHeight()));
    EXPECT_EQ(client.bottom, ui::ScaleLength(213, form.TextHeight()));
    const LONG style = GetWindowLongW(form.Handle(), GWL_STYLE);
    EXPECT_TRUE(style & WS_THICKFRAME) << "sizeable border";
    EXPECT_NE(GetClassLongPtrW(form.Handle(), GCLP_HICON), 0u) << "the program's icon";
    EXPECT_NE(GetClassLongPtrW(form.Handle(), GCLP_HICONSM), 0u);
    EXPECT_FALSE(style & (WS_HSCROLL | WS_VSCROLL));
}

TEST_F(MainWindowTest, FontGrowsWithThePixelDensityOfTheScreen) {
    // The test run names the density it set up; 12-pixel characters at 96 dpi.
    const char* expected = std::getenv("TINTFRAME_EXPECTED_DPI");
    const int dpi = expected ? std::atoi(expected) : 96;
    EXPECT_EQ(ui::ScreenDpi(), dpi);
    // The font's own rounding may add a pixel; the layout scales by what it measures.
    EXPECT_NEAR(form.TextHeight(), MulDiv(12, dpi, 96), 1);
}

TEST_F(MainWindowTest, MenuHoldsItsItemsInOrder) {
    const HMENU bar = GetMenu(form.Handle());
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(GetMenuItemCount(bar), 3);
    EXPECT_EQ(MenuText(bar, 0), ui::FromUtf8("ファイル(&F)"));
    EXPECT_EQ(MenuText(bar, 1), ui::FromUtf8("表示(&V)"));
    EXPECT_EQ(MenuText(bar, 2), ui::FromUtf8("ヘルプ(&H)"));

    const HMENU file = GetSubMenu(bar, 0);
    ASSERT_EQ(GetMenuItemCount(file), 6);
    EXPECT_EQ(MenuText(file, 0), ui::FromUtf8("画像を開く(&O)"));
    EXPECT_EQ(GetMenuItemID(file, 0), form.N3.Id());
    EXPECT_EQ(MenuText(file, 1), ui::FromUtf8("ブラウザのパス指定(&B)"));
    EXPECT_EQ(GetMenuState(file, 2, MF_BYPOSITION) & MF_SEPARATOR, static_cast<UINT>(MF_SEPARATOR));
    // The shortcut shows after a tab, as menus show them.
    EXPECT_EQ(MenuText(file, 3), ui::FromUtf8("作り直す(&M)\tF5"));
    EXPECT_EQ(GetMenuItemID(file, 3), form.N9.Id());
    EXPECT_EQ(GetMenuState(file, 4, MF_BYPOSITION) & MF_SEPARATOR, static_cast<UINT>(MF_SEPARATOR));
    EXPECT_EQ(MenuText(file, 5), ui::FromUtf8("終了(&X)"));
    EXPECT_EQ(GetMenuItemID(file, 5), form.N5.Id());

    const HMENU browsers = GetSubMenu(file, 1);
    ASSERT_EQ(GetMenuItemCount(browsers), 2);
    EXPECT_EQ(MenuText(browsers, 0), L"&InternetExplorer");
    EXPECT_EQ(GetMenuItemID(browsers, 0), form.I1.Id());
    EXPECT_EQ(MenuText(browsers, 1), L"&NetscapeNavigator");
    EXPECT_EQ(GetMenuItemID(browsers, 1), form.N8.Id());

    const HMENU view = GetSubMenu(bar, 1);
    ASSERT_EQ(GetMenuItemCount(view), 2);
    EXPECT_EQ(MenuText(view, 0), ui::FromUtf8("読みやすさ(&L)"));
    EXPECT_EQ(GetMenuItemID(view, 0), form.N12.Id());
    EXPECT_EQ(MenuText(view, 1), ui::FromUtf8("ライブ表示(&V)"));
    EXPECT_EQ(GetMenuItemID(view, 1), form.LiveViewItem.Id());

    const HMENU help = GetSubMenu(bar, 2);
    ASSERT_EQ(GetMenuItemCount(help), 1);
    EXPECT_EQ(MenuText(help, 0), ui::FromUtf8("バージョン情報(&A)"));
    EXPECT_EQ(GetMenuItemID(help, 0), form.N6.Id());
}

TEST_F(MainWindowTest, FirstRunStartsOnTopOnDirectOpeningWithTheEditorFocused) {
    ShowForm();
    EXPECT_TRUE(form.RB_Direct.Checked());
    EXPECT_FALSE(form.RB_IE.Checked());
    EXPECT_FALSE(form.RB_NN.Checked());
    EXPECT_TRUE(form.RB_Direct.Enabled());
    EXPECT_FALSE(form.RB_IE.Enabled()) << "no browser located yet";
    EXPECT_FALSE(form.RB_NN.Enabled());
    EXPECT_TRUE(form.Chk_TopMost.Checked());
    EXPECT_TRUE(IsTopMost(form.Handle()));
    EXPECT_FALSE(form.Chk_SaveHTML.Checked());
    EXPECT_FALSE(form.Chk_Rerative.Checked());
    EXPECT_TRUE(form.Memo1.Focused())
        << "focus on control " << GetDlgCtrlID(GetFocus()) << " focus " << GetFocus() << " active "
        << GetActiveWindow() << " foreground " << GetForegroundWindow() << " form "
        << form.Handle();
}

TEST_F(MainWindowTest, EditorStartsWithTheDefaultBodyAndTakesLongText) {
    EXPECT_EQ(form.Memo1.AnsiText(), DefaultEditorText());

    const LONG style = GetWindowLongW(form.Memo1.Handle(), GWL_STYLE);
    EXPECT_TRUE(style & WS_HSCROLL) << "lines scroll sideways, never wrap";
    EXPECT_TRUE(style & WS_VSCROLL);
    EXPECT_TRUE(style & ES_NOHIDESEL);

    // Far beyond the 32,000 characters an edit control takes by default.
    std::string text;
    for (int i = 0; i < 5000; ++i)
        text += "<P>line " + std::to_string(i) + " of a long page</P>\r\n";
    form.Memo1.SetAnsiText(text);
    EXPECT_EQ(form.Memo1.AnsiText(), text);
}

TEST_F(MainWindowTest, ExeDirIsTheFolderOfTheProgram) {
    EXPECT_EQ(form.ExeDir, folder.Path());
    EXPECT_TRUE(form.IEPath.empty());
    EXPECT_TRUE(form.NNPath.empty());

    wchar_t program[MAX_PATH]{};
    GetModuleFileNameW(nullptr, program, MAX_PATH);
    EXPECT_EQ(ui::SystemDesktopServices().ProgramPath(), program);
}

TEST_F(MainWindowTest, ShownItTakesDroppedFiles) {
    EXPECT_FALSE(GetWindowLongW(form.Handle(), GWL_EXSTYLE) & WS_EX_ACCEPTFILES);
    ShowForm();
    EXPECT_TRUE(GetWindowLongW(form.Handle(), GWL_EXSTYLE) & WS_EX_ACCEPTFILES);
}

TEST_F(MainWindowTest, TopMostFollowsTheCheckBox) {
    ShowForm();
    ASSERT_TRUE(IsTopMost(form.Handle()));
    Click(form.Chk_TopMost);
    EXPECT_FALSE(form.Chk_TopMost.Checked());
    EXPECT_FALSE(IsTopMost(form.Handle()));
    Click(form.Chk_TopMost);
    EXPECT_TRUE(IsTopMost(form.Handle()));
    // A change made by code raises the click as well.
    form.Chk_TopMost.SetChecked(false);
    EXPECT_FALSE(IsTopMost(form.Handle()));
    form.Chk_TopMost.SetChecked(true);
    EXPECT_TRUE(IsTopMost(form.Handle()));
}

TEST_F(MainWindowTest, TickedBeforeShowingTheWindowIsOnTopFromTheStart) {
    form.Chk_TopMost.SetChecked(false);
    form.Chk_TopMost.SetChecked(true);
    ShowForm();
    EXPECT_TRUE(IsWindowVisible(form.Handle()));
    EXPECT_TRUE(IsTopMost(form.Handle()));
}

TEST_F(MainWindowTest, ResizingMovesAnchoredControlsOnly) {
    ShowForm();
    const Bounds memo = BoundsInParent(form.Memo1.Handle());
    const Bounds instruction = BoundsInParent(form.StaticText1.Handle());
    const Bounds radio = BoundsInParent(form.RB_IE.Handle());
    RECT window{};
    GetWindowRect(form.Handle(), &window);
    SetWindowPos(form.Handle(), nullptr, 0, 0, window.right - window.left + 100,
                 window.bottom - window.top + 50, SWP_NOMOVE | SWP_NOZORDER);

    EXPECT_EQ(BoundsInParent(form.Memo1.Handle()),
              (Bounds{memo.left, memo.top, memo.width + 100, memo.height + 50}));
    EXPECT_EQ(
        BoundsInParent(form.StaticText1.Handle()),
        (Bounds{instruction.left, instruction.top, instruction.width + 100, instruction.height}));
    EXPECT_EQ(BoundsInParent(form.RB_IE.Handle()), radio);
}

// Made as small as the system lets a person drag it, the window still shows
// every control whole, the menu on one line and three lines of the editor
// with its scroll bars; before, it went down to 150 x 120.
TEST_F(MainWindowTest, AtItsSmallestEveryControlStillShowsWhole) {
    ShowForm();
    MINMAXINFO limits{};
    SendMessageW(form.Handle(), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
    EXPECT_EQ(limits.ptMinTrackSize.x, form.MinimumSize().width);
    EXPECT_EQ(limits.ptMinTrackSize.y, form.MinimumSize().height);
    SetWindowPos(form.Handle(), nullptr, 0, 0, limits.ptMinTrackSize.x, limits.ptMinTrackSize.y,
                 SWP_NOMOVE | SWP_NOZORDER);
    RECT window{};
    GetWindowRect(form.Handle(), &window);
    ASSERT_EQ(window.right - window.left, limits.ptMinTrackSize.x);
    ASSERT_EQ(window.bottom - window.top, limits.ptMinTrackSize.y);

    RECT client{};
    GetClientRect(form.Handle(), &client);
    const ui::Control* const controls[] = {
        &form.StaticText1,  &form.RB_Direct,    &form.RB_IE,  &form.RB_NN, &form.Chk_TopMost,
        &form.Chk_SaveHTML, &form.Chk_Rerative, &form.Label1, &form.Memo1};
    for (const ui::Control* control : controls) {
        const Bounds at = BoundsInParent(control->Handle());
        EXPECT_GE(at.left, 0) << WindowText(control->Handle());
        // The scaled edges may pass the scaled width by a pixel, as designed.
        EXPECT_LE(at.left + at.width,
                  std::max<LONG>(client.right, ui::ScaleLength(431, form.TextHeight())) + 1)
            << WindowText(control->Handle());
        EXPECT_LE(at.top + at.height, client.bottom) << WindowText(control->Handle());
    }
    // The menu on one line: its last title beside its first.
    const HMENU menu = GetMenu(form.Handle());
    RECT first{}, last{};
    GetMenuItemRect(form.Handle(), menu, 0, &first);
    GetMenuItemRect(form.Handle(), menu, GetMenuItemCount(menu) - 1, &last);
    EXPECT_EQ(first.top, last.top);
    // The editor's text area, inside its scroll bars, in the editor's font.
    RECT text{};
    SendMessageW(form.Memo1.Handle(), EM_GETRECT, 0, reinterpret_cast<LPARAM>(&text));
    const HDC dc = GetDC(form.Memo1.Handle());
    const HGDIOBJ old = SelectObject(
        dc, reinterpret_cast<HGDIOBJ>(SendMessageW(form.Memo1.Handle(), WM_GETFONT, 0, 0)));
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, old);
    ReleaseDC(form.Memo1.Handle(), dc);
    const int lines = (text.bottom - text.top) / metrics.tmHeight;
    EXPECT_GE(lines, 3);
}

TEST_F(MainWindowTest, RadioButtonsAreOneGroup) {
    ShowForm();
    Click(form.RB_NN);
    EXPECT_TRUE(form.RB_NN.Checked());
    EXPECT_FALSE(form.RB_Direct.Checked());
    EXPECT_EQ(form.OpenWay(), owNN);
    form.RB_IE.SetChecked(true);
    EXPECT_FALSE(form.RB_NN.Checked());
    EXPECT_EQ(form.OpenWay(), owIE);
    // A disabled button of the group is cleared too.
    form.RB_IE.SetEnabled(false);
    form.RB_Direct.SetChecked(true);
    EXPECT_FALSE(form.RB_IE.Checked());
    EXPECT_EQ(form.OpenWay(), owAssociated);
}

// With both browsers located and the window not kept on top.
class MainWindowKeysTest : public MainWindowTest {
protected:
    MainWindowKeysTest()
        : MainWindowTest("[Settings]\r\nIEPath=C:\\ie.exe\r\nNNPath=C:\\nn.exe\r\nTopMost=0\r\n") {}

    // Posted to the focused control, as the keyboard would, then handled by the loop.
    void Key(UINT message, WPARAM key) {
        PostMessageW(GetFocus(), message, key, message == WM_SYSCHAR ? (1 << 29) : 0);
        app.ProcessMessages();
    }
    void Press(WPARAM key) {
        Key(WM_KEYDOWN, key);
        Key(WM_KEYUP, key);
    }
};

TEST_F(MainWindowKeysTest, TabWalksTheTabOrderAndEntersTheRadioGroupOnItsChoice) {
    ShowForm();
    ASSERT_TRUE(form.Memo1.Focused());
    Press(VK_TAB);
    EXPECT_TRUE(form.RB_Direct.Focused());
    Press(VK_TAB);
    EXPECT_TRUE(form.Chk_TopMost.Focused());
    Press(VK_TAB);
    EXPECT_TRUE(form.Chk_SaveHTML.Focused());
    Press(VK_TAB);
    EXPECT_TRUE(form.Chk_Rerative.Focused());
    Press(VK_TAB);
    EXPECT_TRUE(form.Memo1.Focused());
    // The editor takes no tab character for it.
    EXPECT_EQ(form.Memo1.AnsiText().find('\t'), std::string::npos);

    form.RB_NN.SetChecked(true);
    Press(VK_TAB);
    EXPECT_TRUE(form.RB_NN.Focused());
}

TEST_F(MainWindowKeysTest, ArrowKeysMoveTheChoiceWithinTheGroup) {
    ShowForm();
    form.RB_Direct.SetFocus();
    Press(VK_RIGHT);
    EXPECT_TRUE(form.RB_IE.Focused());
    EXPECT_TRUE(form.RB_IE.Checked());
    EXPECT_FALSE(form.RB_Direct.Checked());
}

TEST_F(MainWindowKeysTest, AccessKeysPressTheirControls) {
    ShowForm();
    Key(WM_SYSCHAR, 's');
    EXPECT_TRUE(form.Chk_SaveHTML.Checked());
    Key(WM_SYSCHAR, 'i');
    EXPECT_TRUE(form.RB_IE.Checked());
    // A plain letter counts where the focused control takes no characters.
    form.Chk_SaveHTML.SetFocus();
    Key(WM_CHAR, 'r');
    EXPECT_TRUE(form.Chk_Rerative.Checked());
    // In the editor a letter is text.
    form.Memo1.SetFocus();
    Key(WM_CHAR, 't');
    EXPECT_FALSE(form.Chk_TopMost.Checked());
}

TEST_F(MainWindowKeysTest, EnterInTheEditorMakesANewLine) {
    ShowForm();
    form.Memo1.SetAnsiText("ab");
    SendMessageW(form.Memo1.Handle(), EM_SETSEL, 1, 1);
    // The loop translates the key into its character.
    Press(VK_RETURN);
    EXPECT_EQ(form.Memo1.AnsiText(), "a\r\nb");
}

// Real key strokes, as a person types them, modifiers included.
void Type(std::initializer_list<WORD> held, WORD key) {
    std::vector<INPUT> inputs;
    const auto add = [&](WORD virtualKey, DWORD flags) {
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = virtualKey;
        input.ki.dwFlags = flags;
        inputs.push_back(input);
    };
    for (WORD modifier : held) add(modifier, 0);
    add(key, 0);
    add(key, KEYEVENTF_KEYUP);
    for (WORD modifier : held) add(modifier, KEYEVENTF_KEYUP);
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

struct EditorKeyCase {
    const char* name;
    std::initializer_list<WORD> held;
    WORD key;
    std::string text;  // the editor's text afterwards
    bool editorFocused;
    bool selectAllFirst = false;
};

// Every key a person presses in the editor keeps the window open and the
// text theirs: Esc above all, which a dialog would take for "close".
TEST_F(MainWindowKeysTest, NoKeyInTheEditorClosesTheWindowOrLosesItsText) {
    ShowForm();
    form.Memo1.SetAnsiText("<P>mine</P>");
    form.Memo1.SetFocus();
    SendMessageW(form.Memo1.Handle(), EM_SETSEL, 11, 11);
    const std::vector<EditorKeyCase> steps = {
        {"Esc", {}, VK_ESCAPE, "<P>mine</P>", true},
        {"Ctrl+A", {VK_CONTROL}, 'A', "<P>mine</P>", true},
        {"Ctrl+C", {VK_CONTROL}, 'C', "<P>mine</P>", true, true},
        {"Ctrl+X", {VK_CONTROL}, 'X', "", true, true},
        {"Ctrl+Z", {VK_CONTROL}, 'Z', "<P>mine</P>", true},
        {"Esc again", {}, VK_ESCAPE, "<P>mine</P>", true},
        {"Ctrl+V", {VK_CONTROL}, 'V', "<P>mine</P><P>mine</P>", true},
        {"Enter", {}, VK_RETURN, "<P>mine</P><P>mine</P>\r\n", true},
        {"Shift+Esc", {VK_SHIFT}, VK_ESCAPE, "<P>mine</P><P>mine</P>\r\n", true},
        {"Tab", {}, VK_TAB, "<P>mine</P><P>mine</P>\r\n", false},
    };
    for (const EditorKeyCase& step : steps) {
        SCOPED_TRACE(step.name);
        if (step.selectAllFirst) SendMessageW(form.Memo1.Handle(), EM_SETSEL, 0, -1);
        if (std::string(step.name) == "Ctrl+V") {
            SendMessageW(form.Memo1.Handle(), EM_SETSEL, 11, 11);
        }
        Type(step.held, step.key);
        for (int i = 0; i < 20; ++i) {
            app.ProcessMessages();
            Sleep(5);
        }
        ASSERT_TRUE(form.IsOpen());
        EXPECT_TRUE(IsWindowVisible(form.Handle()));
        EXPECT_EQ(form.Memo1.AnsiText(), step.text);
        EXPECT_EQ(form.Memo1.Focused(), step.editorFocused);
    }
}

// Esc elsewhere in the main window closes nothing either.
TEST_F(MainWindowKeysTest, EscOnTheOptionsClosesNothing) {
    ShowForm();
    form.Chk_SaveHTML.SetFocus();
    Type({}, VK_ESCAPE);
    for (int i = 0; i < 20; ++i) {
        app.ProcessMessages();
        Sleep(5);
    }
    EXPECT_TRUE(form.IsOpen());
    EXPECT_FALSE(form.Chk_SaveHTML.Checked());
}

// Started from a shortcut set to "minimised", the window starts minimised.
TEST_F(MainWindowTest, TheProgramLoopShowsTheWindowAsTheStartUpStateSays) {
    bool iconic = false;
    bool visible = false;
    form.OnCloseQuery = [&](bool&) {
        iconic = IsIconic(form.Handle()) != FALSE;
        visible = IsWindowVisible(form.Handle()) != FALSE;
    };
    PostMessageW(form.Handle(), WM_CLOSE, 0, 0);
    app.Run(form, SW_SHOWMINNOACTIVE);
    EXPECT_TRUE(iconic);
    EXPECT_TRUE(visible);
    EXPECT_FALSE(form.IsOpen());
}

// The focus comes back to the control that had it, after the window was
// minimised and restored, or another window was active meanwhile.
TEST_F(MainWindowKeysTest, TheFocusComesBackAfterMinimiseOrAnotherWindow) {
    ShowForm();
    const auto settle = [&] {
        for (int i = 0; i < 30; ++i) {
            app.ProcessMessages();
            Sleep(5);
        }
    };
    form.Chk_SaveHTML.SetFocus();
    SendMessageW(form.Handle(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
    settle();
    ASSERT_TRUE(IsIconic(form.Handle()));
    SendMessageW(form.Handle(), WM_SYSCOMMAND, SC_RESTORE, 0);
    SetForegroundWindow(form.Handle());
    settle();
    EXPECT_FALSE(IsIconic(form.Handle()));
    EXPECT_TRUE(form.Chk_SaveHTML.Focused())
        << "not the editor, where a Space would go into the HTML";

    form.RB_NN.SetFocus();
    const HWND other =
        CreateWindowExW(0, L"STATIC", L"another program", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                        200, 100, nullptr, nullptr, nullptr, nullptr);
    SetForegroundWindow(other);
    settle();
    EXPECT_NE(GetActiveWindow(), form.Handle());
    SetForegroundWindow(form.Handle());
    settle();
    EXPECT_TRUE(form.RB_NN.Focused());
    DestroyWindow(other);
}

TEST_F(MainWindowTest, ExitClosesThroughTheCloseQuery) {
    ShowForm();
    int queries = 0;
    form.OnCloseQuery = [&](bool& canClose) {
        ++queries;
        canClose = queries > 1;
    };
    Choose(form.N5);
    EXPECT_EQ(queries, 1);
    EXPECT_TRUE(form.IsOpen()) << "the query said no";
    Choose(form.N5);
    EXPECT_EQ(queries, 2);
    EXPECT_FALSE(form.IsOpen());
}

TEST_F(MainWindowTest, AskedBeforeLogOffTheWindowRunsItsCloseQuery) {
    int queries = 0;
    form.OnCloseQuery = [&](bool&) { ++queries; };
    EXPECT_TRUE(SendMessageW(form.Handle(), WM_QUERYENDSESSION, 0, 0));
    EXPECT_EQ(queries, 1);
    EXPECT_TRUE(form.IsOpen()) << "only the log-off itself ends the program";
}

}  // namespace
}  // namespace tintframe::testing
