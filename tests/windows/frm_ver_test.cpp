// The about box: its layout, how it opens from the Help menu and closes, and
// its links through the shell.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "about/frm_ver.h"
#include "about/maker.h"
#include "button_host.h"
#include "layout_expectations.h"
#include "main_window_fixture.h"
#include "modal_script.h"
#include "pixels.h"
#include "ui/wide_text.h"
#include "window_queries.h"

namespace tintframe::testing {
namespace {

// The about box on the screen, if one is shown.
HWND ShownAboutBox() {
    // A box can exist without being shown: one only constructed, or one hidden after its modal
    // loop has ended. Such a box counts as none here.
    const HWND box = FindWindowW(L"TintframeForm", ui::FromUtf8("バージョン情報").c_str());
    return box && IsWindowVisible(box) ? box : nullptr;
}

// Its control with this text, asked of the control itself as an edit keeps its own.
HWND ChildWithText(HWND box, const std::wstring& text) {
    // Looks through the direct children and takes the first whose text matches in full, ampersand
    // included. A null box has no children, so it gives nullptr as well.
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (WindowText(child) == text) return child;
    }
    return nullptr;
}

class AboutBoxTest : public MainWindowTest {
protected:
    // Chooses ヘルプ → バージョン情報 and takes the steps while the box is open;
    // true when the box closed by itself after the last step.
    bool OpenAboutBoxAnd(std::vector<ModalScript::Step> steps) {
        // The script has to exist before the menu choice, because that call returns only when the
        // modal box has closed; the steps run in the meantime.
        ModalScript script(&ShownAboutBox, std::move(steps));
        Choose(form.N6);
        EXPECT_TRUE(script.AllStepsTaken());
        // A box that the script had to close counts as a failure of the steps, which are meant to
        // close it themselves.
        return script.AllStepsTaken() && !script.ClosedByTheScript();
    }
    // Posted to the focused window, as the keyboard would.
    static void Key(UINT message, WPARAM key) {
        // Bit 29 says that Alt is down; bits 30 and 31 mark a key that was down and is now
        // released; the low 1 is the repeat count. Alt+O is thus posted with 0x20000001 and a
        // key-up with 0xC0000001.
        const LPARAM alt = message == WM_SYSCHAR || message == WM_SYSKEYDOWN ? (1 << 29) : 0;
        const LPARAM up = message == WM_KEYUP ? (3u << 30) : 0;
        // The focus is read now but the message is handled later, so two keys posted in one step
        // go to the same window even if the first moves the focus.
        PostMessageW(GetFocus(), message, key, alt | up | 1);
    }
    static void ExpectLaunch(const RecordingDesktop::Launch& launch, HWND box,
                             const std::string& file) {
        EXPECT_EQ(launch.owner, box);
        EXPECT_EQ(launch.verb, L"open");
        EXPECT_EQ(launch.file, ui::FromUtf8(file));
        // A link is opened by its target alone; parameters and a directory must be left unset.
        EXPECT_FALSE(launch.parameters);
        EXPECT_FALSE(launch.directory);
        EXPECT_EQ(launch.show, SW_SHOWNORMAL);
    }
};

TEST_F(AboutBoxTest, ControlsCarryTheirCaptionsAtScaledPositions) {
    // Built but never shown: the layout can be read from the controls without entering a modal
    // loop.
    TFrm_ver box(form);
    const DesignedFont gothic{"ＭＳ Ｐゴシック", SHIFTJIS_CHARSET};
    const DesignedPlace table[] = {
        {box.Label3, "Copyright (C) 2026 Orvenna", {0, 52, 293, 13}, gothic},
        {box.CoolFlatButton1, "&HomePage", {6, 72, 69, 19}, gothic},
        {box.CoolFlatButton2, "&E-Mail", {6, 96, 69, 19}, gothic},
        {box.Edit1, kMakerHomePage, {80, 72, 209, 20}, gothic},
        {box.Edit2, kMakerMailAddress, {80, 96, 209, 20}, gothic},
        {box.FlatButton1, "&OK", {198, 120, 91, 25}, gothic},
        {box.Image1, "", {10, 10, 33, 33}, gothic},
    };
    ExpectDesignedPlaces(table, box.TextHeight());
    // The name is bold, and sized for it.
    ExpectSelfSizedLabel(box.Label1, "Orvenna Tintframe", 72, 12, gothic, box.TextHeight());
    ExpectSelfSizedLabel(box.Label2, "For Windows Ver1.10", 170, 28, gothic, box.TextHeight());
    EXPECT_TRUE(GetWindowLongW(box.Label3.Handle(), GWL_STYLE) & SS_CENTER);
    // The table compares the edits with these same constants and would agree with any text, so
    // their form is checked separately.
    EXPECT_NE(std::string(kMakerHomePage).find(".example/"), std::string::npos);
    EXPECT_NE(std::string(kMakerMailAddress).find("@"), std::string::npos);
}

TEST_F(AboutBoxTest, IsAFixedDialogWithBoldNameReadOnlyAddressesAndTheIcon) {
    TFrm_ver box(form);
    EXPECT_EQ(WindowText(box.Handle()), ui::FromUtf8("バージョン情報"));
    // The owner is what keeps the box above the main window.
    EXPECT_EQ(GetWindow(box.Handle(), GW_OWNER), form.Handle());
    const LONG style = GetWindowLongW(box.Handle(), GWL_STYLE);
    EXPECT_FALSE(style & (WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX));
    EXPECT_TRUE(style & WS_SYSMENU) << "closes from the title bar";
    EXPECT_TRUE(GetWindowLongW(box.Handle(), GWL_EXSTYLE) & WS_EX_DLGMODALFRAME);
    RECT client{};
    GetClientRect(box.Handle(), &client);
    // A client rectangle starts at 0, 0, so its right and bottom are the width and height: the
    // designed 293 by 148, scaled by the real text height.
    EXPECT_EQ(client.right, ui::ScaleLength(293, box.TextHeight()));
    EXPECT_EQ(client.bottom, ui::ScaleLength(148, box.TextHeight()));

    const LOGFONTW name = FontOf(box.Label1);
    const LOGFONTW version = FontOf(box.Label2);
    EXPECT_EQ(name.lfWeight, FW_BOLD);
    EXPECT_EQ(version.lfWeight, FW_NORMAL);
    // With equal heights, the name stands out from the version by its weight and not by a larger
    // font.
    EXPECT_EQ(name.lfHeight, version.lfHeight);

    for (const ui::Edit* edit : {&box.Edit1, &box.Edit2}) {
        EXPECT_TRUE(GetWindowLongW(edit->Handle(), GWL_STYLE) & ES_READONLY);
    }
    const Snapshot icon(box.Image1.Handle());
    // Counts the bare background. At 33 by 33 there are 1089 pixels, so at least 545 must differ
    // from the face colour for the icon to count as drawn.
    const int face = icon.Count(GetSysColor(COLOR_BTNFACE));
    EXPECT_GT(icon.Width() * icon.Height() - face, icon.Width() * icon.Height() / 2)
        << "the icon covers most of its area";
}

TEST_F(AboutBoxTest, OpensCentredWithOkFocusedAndFreshEachTime) {
    ShowForm();
    // The first run leaves the focus on the mail address. The second must find it on OK again,
    // which shows that no state is carried over.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        HWND box = nullptr;
        const bool closed = OpenAboutBoxAnd({
            [&] {
                box = ShownAboutBox();
                // Inside a step this leaves that step alone, not the whole test; the later steps
                // still run.
                ASSERT_TRUE(box);
                RECT window{};
                GetWindowRect(box, &window);
                // Left plus right is twice the centre, which must equal the screen's width. A box
                // 400 wide on a screen of 1920 spans 760 to 1160, and the sum is 1920. The
                // tolerance of 1 allows for an odd remainder.
                EXPECT_NEAR(window.left + window.right, GetSystemMetrics(SM_CXSCREEN), 1);
                EXPECT_NEAR(window.top + window.bottom, GetSystemMetrics(SM_CYSCREEN), 1);
                EXPECT_FALSE(IsWindowEnabled(form.Handle())) << "modal";
                EXPECT_EQ(GetFocus(), ChildWithText(box, L"&OK"));
                // Tab walks OK and the two addresses; the link buttons are passed by.
                Key(WM_KEYDOWN, VK_TAB);
            },
            [&] {
                EXPECT_EQ(GetFocus(), ChildWithText(box, ui::FromAnsi(kMakerHomePage)));
                Key(WM_KEYDOWN, VK_TAB);
            },
            [&] {
                EXPECT_EQ(GetFocus(), ChildWithText(box, ui::FromAnsi(kMakerMailAddress)));
                // Left there, and closed from the title bar.
                PostMessageW(box, WM_SYSCOMMAND, SC_CLOSE, 0);
            },
        });
        EXPECT_TRUE(closed);
        // Hiding would not be enough here: the handle itself must be gone, unlike after a bare
        // ShowModal, which leaves the box to its owner.
        EXPECT_FALSE(IsWindow(box)) << "destroyed after use";
        EXPECT_TRUE(IsWindowEnabled(form.Handle()));
    }
    EXPECT_TRUE(desktop.launches.empty());
}

TEST_F(AboutBoxTest, OkEnterSpaceAltOEscAndAltF4CloseIt) {
    ShowForm();
    InputDriver input(app);
    using Keys = std::vector<std::pair<UINT, WPARAM>>;
    const std::pair<const char*, Keys> table[] = {
        {"Enter", {{WM_KEYDOWN, VK_RETURN}}},
        {"space", {{WM_KEYDOWN, VK_SPACE}, {WM_KEYUP, VK_SPACE}}},
        {"Alt+O", {{WM_SYSCHAR, 'o'}}},
        {"O", {{WM_CHAR, 'O'}}},
        {"Alt+F4", {{WM_SYSKEYDOWN, VK_F4}}},
        {"Esc", {{WM_KEYDOWN, VK_ESCAPE}}},
        {"mouse", {}},
    };
    // Opens a new box for each way of closing. An empty key list stands for the mouse, which
    // clicks OK instead.
    for (const auto& [name, keys] : table) {
        SCOPED_TRACE(name);
        const bool closed = OpenAboutBoxAnd({[&] {
            if (keys.empty()) {
                const HWND ok = ChildWithText(ShownAboutBox(), L"&OK");
                input.MoveTo(ok, 20, 10);
                input.MouseButton(MOUSEEVENTF_LEFTDOWN);
                input.MouseButton(MOUSEEVENTF_LEFTUP);
            }
            // Posts the whole sequence in one step. The space needs both its messages, as the
            // button clicks when the key comes up.
            for (const auto& [message, key] : keys) Key(message, key);
        }});
        EXPECT_TRUE(closed);
    }
    EXPECT_TRUE(desktop.launches.empty());
}

TEST_F(AboutBoxTest, OkEndsTheModalLoopWithCancelAndLeavesTheBoxToItsOwner) {
    ShowForm();
    // The box belongs to this test and not to the menu handler, so it can be examined after its
    // loop has ended.
    TFrm_ver box(form);
    const ModalScript script(&ShownAboutBox, {[] { Key(WM_KEYDOWN, VK_RETURN); }});
    EXPECT_EQ(box.ShowModal(), ui::mrCancel);
    EXPECT_FALSE(script.ClosedByTheScript());
    EXPECT_TRUE(box.IsOpen()) << "hidden, not destroyed: N6Click destroys it";
    EXPECT_FALSE(IsWindowVisible(box.Handle()));
    EXPECT_TRUE(IsWindowEnabled(form.Handle()));

    // A handler may end the loop with a result of its own.
    box.FlatButton1.OnClick = [&] { box.SetModalResult(ui::mrOk); };
    const ModalScript again(&ShownAboutBox, {[] { Key(WM_KEYDOWN, VK_RETURN); }});
    // The same box is shown a second time, which works because the first loop merely hid it.
    EXPECT_EQ(box.ShowModal(), ui::mrOk);
}

TEST_F(AboutBoxTest, LinkButtonsOpenTheHomePageAndStartAnEmail) {
    ShowForm();
    HWND box = nullptr;
    const bool closed = OpenAboutBoxAnd({
        [&] {
            box = ShownAboutBox();
            // One letter in lower case and one in upper: the access keys must not depend on case.
            // The next step repeats this the other way round, without Alt.
            Key(WM_SYSCHAR, 'h');
            Key(WM_SYSCHAR, 'E');
        },
        [&] {
            // With the OK button focused a letter alone does the same.
            Key(WM_CHAR, 'H');
            Key(WM_CHAR, 'e');
        },
        [&] {
            EXPECT_EQ(ShownAboutBox(), box) << "still open";
            EXPECT_EQ(GetFocus(), ChildWithText(box, L"&OK"));
            // In an address box a letter is no access key.
            const HWND address = ChildWithText(box, ui::FromAnsi(kMakerHomePage));
            ASSERT_TRUE(address);
            SetFocus(address);
            // This letter must add nothing to the launches, which is why four are expected below
            // and not five. The box is closed in a later step, so the letter is handled while it
            // is still open.
            Key(WM_CHAR, 'h');
        },
        [&] { PostMessageW(box, WM_CLOSE, 0, 0); },
    });
    EXPECT_TRUE(closed);
    const std::string mail = std::string("mailto:") + kMakerMailAddress;
    ASSERT_EQ(desktop.launches.size(), 4u);
    ExpectLaunch(desktop.launches[0], box, kMakerHomePage);
    ExpectLaunch(desktop.launches[1], box, mail);
    ExpectLaunch(desktop.launches[2], box, kMakerHomePage);
    ExpectLaunch(desktop.launches[3], box, mail);
}

// While the about box is open, a drop on the main window starts nothing, now
// or after the box closes, and the main window stays disabled until then.
TEST_F(AboutBoxTest, ADropWhileTheBoxIsOpenStartsNothing) {
    ShowForm();
    form.Chk_SaveHTML.SetChecked(true);
    const std::wstring wall = MakeImage(L"wall.gif");
    // Starts as true, the value the check refuses, so the test fails if the step that reads it
    // never runs.
    bool enabledDuring = true;
    const bool closed = OpenAboutBoxAnd({
        [&] {
            // One drop is sent straight to the window procedure and the other posted through the
            // modal loop, to cover both ways in. Each has a handle of its own, because a receiver
            // may free the one it is given.
            SendMessageW(form.Handle(), WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDrop({wall})),
                         0);
            PostMessageW(form.Handle(), WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDrop({wall})),
                         0);
        },
        [&] {
            enabledDuring = IsWindowEnabled(form.Handle()) != FALSE;
            // The task bar's close: the box comes forward, the program stays.
            PostMessageW(form.Handle(), WM_CLOSE, 0, 0);
        },
        [&] {
            EXPECT_TRUE(ShownAboutBox()) << "still open";
            // Had the close sent to the main window taken the box down, this step would find no
            // box. It is still there and is now closed directly.
            PostMessageW(ShownAboutBox(), WM_CLOSE, 0, 0);
        },
    });
    EXPECT_TRUE(closed);
    // Runs whatever is still queued, so a drop merely put off until the box closed would show up
    // in the checks that follow.
    app.ProcessMessages();
    EXPECT_FALSE(enabledDuring);
    EXPECT_TRUE(form.IsOpen());
    EXPECT_TRUE(IsWindowEnabled(form.Handle()));
    EXPECT_TRUE(desktop.dialogs.empty()) << "no save dialog over the box";
    EXPECT_TRUE(desktop.launches.empty());
    EXPECT_EQ(ReadFileBytes(DefaultPagePath()), "<missing>");
}

TEST_F(AboutBoxTest, WithoutAMailProgramTheUserIsToldAndTheBoxStaysOpen) {
    ShowForm();
    // The shell's code for a file or address type that no program is registered for. The launch is
    // still recorded, then reported as failed.
    desktop.launchResult = SE_ERR_NOASSOC;
    HWND box = nullptr;
    const bool closed = OpenAboutBoxAnd({
        [&] {
            box = ShownAboutBox();
            Key(WM_SYSCHAR, 'e');
        },
        [&] {
            EXPECT_EQ(ShownAboutBox(), box);
            // The message has come and gone by now, and the focus is on OK, so the Enter posted
            // next closes the box as usual.
            EXPECT_EQ(GetFocus(), ChildWithText(box, L"&OK"));
            Key(WM_KEYDOWN, VK_RETURN);
        },
    });
    EXPECT_TRUE(closed);
    // One attempt and one message: the failed launch is not tried again.
    EXPECT_EQ(desktop.launches.size(), 1u);
    ASSERT_EQ(desktop.messages.size(), 1u);
    // Owned by the about box and not by the main window, which is disabled behind it.
    EXPECT_EQ(desktop.messages[0].owner, box);
    // The text names the full target, mailto: included, then says that it could not be opened and
    // that no program is associated with this kind of file.
    EXPECT_EQ(desktop.messages[0].text,
              ui::FromUtf8(std::string("mailto:") + kMakerMailAddress) +
                  ui::FromUtf8(" を開けませんでした。\nこの種類のファイルを開くプログラムが"
                               "関連付けられていません。"));
    EXPECT_EQ(desktop.messages[0].caption, kProgramTitle);
}

}  // namespace
}  // namespace tintframe::testing
