// The form base on its own: what reaches the user when a handler fails.
#include <gtest/gtest.h>
#include <objbase.h>

#include <array>
#include <stdexcept>

#include "recording_desktop.h"
#include "ui/application.h"
#include "ui/buttons.h"
#include "ui/error.h"
#include "ui/form.h"
#include "ui/wide_text.h"

namespace tintframe::testing {
namespace {

class FailingForm final : public ui::Form {
public:
    FailingForm(ui::Application& app, ui::DesktopServices& services) : Form(app, services) {
        CreateWindowFrom({.left = 10,
                          .top = 10,
                          .clientSize = {200, 100},
                          .caption = "failing",
                          .font = {"Tahoma", -12, DEFAULT_CHARSET}});
        const std::array<ui::ControlPlacement, 2> controls{{
            {Own, {{4, 4, 100, 17}, "&Own", ui::kAnchorLeftTop, 0}},
            {Library, {{4, 24, 100, 17}, "&Library", ui::kAnchorLeftTop, 1}},
        }};
        AddControls(controls);
        SetDesignedClientSize({200, 100});
        Own.OnClick = [] { throw ui::Error(ui::FromUtf8("C:\\表 に書き込めません")); };
        Library.OnClick = [] { throw std::out_of_range("index out of range"); };
    }
    ui::CheckBox Own;
    ui::CheckBox Library;
};

TEST(FormTest, AnExceptionInAHandlerIsShownAndTheProgramCarriesOn) {
    ui::Application app;
    app.SetTitle(L"Orvenna Tintframe");
    RecordingDesktop desktop;
    FailingForm form(app, desktop);
    form.Show();

    SendMessageW(form.Own.Handle(), BM_CLICK, 0, 0);
    SendMessageW(form.Library.Handle(), BM_CLICK, 0, 0);

    ASSERT_EQ(desktop.messages.size(), 2u);
    EXPECT_EQ(desktop.messages[0].text, ui::FromUtf8("C:\\表 に書き込めません"));
    EXPECT_EQ(desktop.messages[0].caption, L"Orvenna Tintframe");
    EXPECT_EQ(desktop.messages[0].type, static_cast<UINT>(MB_OK | MB_ICONERROR));
    EXPECT_EQ(desktop.messages[0].owner, form.Handle());
    // An exception that is none of the program's own is said in Japanese as
    // unexpected, with the library's words beneath.
    EXPECT_EQ(desktop.messages[1].text,
              ui::FromUtf8("予期しないエラーが発生しました") + L"\nindex out of range");
    EXPECT_TRUE(form.IsOpen());
    EXPECT_TRUE(form.Own.Checked()) << "the click itself went through";
}

// The shell may hand a launch to COM objects, which need the thread to be a
// single-threaded apartment for as long as the program runs.
TEST(ApplicationTest, MakesTheThreadASingleThreadedApartmentForItsLife) {
    {
        ui::Application app;
        EXPECT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_FALSE)
            << "already initialised, in this model";
        CoUninitialize();
        EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), RPC_E_CHANGED_MODE);
    }
    // Gone with the application.
    const HRESULT after = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    EXPECT_EQ(after, S_OK);
    if (SUCCEEDED(after)) CoUninitialize();
}

}  // namespace
}  // namespace tintframe::testing
