// The report under the layout the served page's browser sends: a white
// heading over the dark half of an image reads there and fails over the
// light half; a refused layout is said and changes no row; the marks the
// page is to draw; ライブ表示 off, every pixel counts again.
#include <gtest/gtest.h>

#include <string>

#include "http_client.h"
#include "legibility/measure/report_text.h"
#include "report_window_fixture.h"
#include "ui/wide_text.h"
#include "window_queries.h"

namespace tintframe::testing {
namespace {

constexpr char kHeading[] = "<H1 STYLE=\"color: #FFF\">Heading</H1>\r\n";
// html 0, head 1, body 2, the line breaks after the body's tag 3, h1 4, its text 5.
constexpr int kHeadingText = 5;

class ReportLiveLayoutTest : public ReportWindowTest {
protected:
    ReportLiveLayoutTest() : ReportWindowTest(std::string_view("[Settings]\r\nLiveView=1\r\n")) {}

    void SetUp() override {
        form.Memo1.SetAnsiText(kHeading);
        // Light above, dark below.
        image = MakeBmp(L"half dark.bmp",
                        Quarters(40, 40, {kWhitePixel, kWhitePixel, kBlackPixel, kBlackPixel}));
        ShowForm();
        Drop(MakeDrop({image}));
        ASSERT_EQ(desktop.launches.size(), 1u);
        const std::string address = ui::ToUtf8(desktop.launches[0].file);
        const std::size_t port = address.find(':', 5) + 1;
        port_ = static_cast<std::uint16_t>(std::stoi(address.substr(port)));
        const std::size_t slash = address.find('/', port);
        prefix_ = address.substr(slash + 1, address.find('/', slash + 1) - slash - 1);
        Choose(form.N12);
        ASSERT_TRUE(ReportShown());
        ASSERT_TRUE(WaitForCount());
    }

    std::string Layout(double headingTop, int version = 1, int node = kHeadingText,
                       int width = 1280) const {
        return R"({"format":1,"version":)" + std::to_string(version) + R"(,"viewport":[)" +
               std::to_string(width) + R"(,720],"pixelRatio":1,"document":[)" +
               std::to_string(width) +
               R"(,720],)"
               R"("background":{"image":"/x/*image/half%20dark.bmp","imageSize":[40,40],)"
               R"("repeat":["repeat","repeat"],"position":[[0,0],[0,0]],"size":"auto",)"
               R"("attachment":"scroll","area":[0,0,1280,720]},)"
               R"("texts":[{"index":)" +
               std::to_string(node) +
               R"(,"text":"Heading","colour":[255,255,255,255],"large":true,)"
               R"("generated":false,"layers":[],"boxes":[[8,)" +
               std::to_string(headingTop) + R"(,30,10]]}]})";
    }
    int Send(const std::string& body) {
        const std::string host = "127.0.0.1:" + std::to_string(port_);
        return live::test::Parse(
                   live::test::Talk(port_,
                                    live::test::Post("/" + prefix_ + "/*report/layout", host, body,
                                                     "application/json", "http://" + host))
                       .bytes)
            .status;
    }
    // Until the report's message line holds `text`.
    bool WaitForMessage(const std::wstring& text) {
        const DWORD start = GetTickCount();
        while (GetTickCount() - start < 10000) {
            app.ProcessMessages();
            if (WindowText(Report().Lbl_Message.Handle()).find(text) != std::wstring::npos &&
                !Report().MeasuringLayout() && !Report().Counting()) {
                return true;
            }
            Sleep(2);
        }
        return false;
    }
    std::wstring HeadingVerdict() { return ListCells(Report().List_Rows.Handle()).at(0).at(6); }

    std::wstring image;
    std::uint16_t port_ = 0;
    std::string prefix_;
};

TEST_F(ReportLiveLayoutTest, EachTextIsMeasuredOverThePixelsTheBrowserLaysItOn) {
    // Before the tab's layout comes, the whole image: half of it light.
    EXPECT_NE(WindowText(Report().Lbl_Message.Handle())
                  .find(ui::FromUtf8("ブラウザの配置を待っています")),
              std::wstring::npos);
    EXPECT_EQ(HeadingVerdict(), ui::FromUtf8("読めない"));

    // Over the dark half.
    EXPECT_EQ(Send(Layout(25)), 204);
    ASSERT_TRUE(WaitForMessage(ui::FromUtf8("ブラウザの配置で測定: 幅 1280 × 高さ 720")));
    EXPECT_EQ(HeadingVerdict(), ui::FromUtf8("読める"));
    ASSERT_TRUE(Report().LaidOut());
    EXPECT_EQ(Report().Rows().at(0).pixelCount, 300u);
    // The map shows the page as laid out, 1280 x 720, with the heading's box.
    const int first = 0;
    Report().List_Rows.SelectRows({&first, 1}, first);
    HandleMessagesFor(200);
    EXPECT_NE(
        Report().Pane_Map.Caption().find(ui::FromUtf8("ブラウザの配置（文字の箱を囲んでいます）")),
        std::wstring::npos)
        << ui::ToUtf8(Report().Pane_Map.Caption());
    const RECT shown = Report().Pane_Map.PictureRect();
    EXPECT_NEAR(static_cast<double>(shown.right - shown.left) / (shown.bottom - shown.top),
                1280.0 / 720, 0.05);
    // Copied, the table says what it was measured over first.
    EXPECT_EQ(
        Report().CopyText().rfind(ui::FromUtf8("ブラウザの配置で測定: 幅 1280 × 高さ 720"), 0), 0u);

    // The window grew narrower and the heading moved over the light half.
    EXPECT_EQ(Send(Layout(5)), 204);
    ASSERT_TRUE(WaitForMessage(ui::FromUtf8("ブラウザの配置で測定")));
    EXPECT_EQ(HeadingVerdict(), ui::FromUtf8("読めない"));
    // With ページに印を付ける, the page is told to outline it.
    EXPECT_EQ(Report().MarksJson(), "[]");
    Click(Report().Chk_Marks);
    EXPECT_NE(Report().MarksJson().find(
                  "{\"index\":5,\"title\":\"#FFFFFF の文字: 最低 1.00:1、読めない\"}"),
              std::string::npos)
        << Report().MarksJson();

    // A message of no page, or of another load: refused, said, no row changes.
    for (const std::string& bad : {std::string("{\"format\":1"), Layout(25, 7)}) {
        EXPECT_EQ(Send(bad), 400);
        ASSERT_TRUE(WaitForMessage(ui::FromUtf8("その後に届いた配置は使えません（")));
        EXPECT_EQ(HeadingVerdict(), ui::FromUtf8("読めない"));
    }

    // ライブ表示 off: every pixel of the image again.
    Choose(form.LiveViewItem);
    ASSERT_TRUE(WaitForMessage(ui::FromUtf8(WholeImageMeasuredUtf8())));
    EXPECT_FALSE(Report().LaidOut());
    EXPECT_EQ(Report().Rows().at(0).pixelCount, 1600u);
}

TEST_F(ReportLiveLayoutTest, MediaQueriesAreAnsweredForTheBrowsersWindow) {
    // Black headings in a narrow window: made again (F5) and served anew.
    form.Memo1.SetAnsiText(
        std::string("<STYLE>@media (max-width: 600px) { h1 { color: #000 !important } }</STYLE>") +
        kHeading);
    Choose(form.N9);
    ASSERT_TRUE(WaitForCount());
    // style 4, its text 5, h1 6, its text 7
    EXPECT_EQ(Send(Layout(25, 2, 7, 500)), 204);
    ASSERT_TRUE(WaitForMessage(ui::FromUtf8("ブラウザの配置で測定: 幅 500 × 高さ 720")));
    EXPECT_NE(WindowText(Report().Lbl_Message.Handle())
                  .find(ui::FromUtf8("@media は幅 500、高さ 720 の画面として判断しています")),
              std::wstring::npos);
    ASSERT_FALSE(Report().Rows().empty());
    EXPECT_EQ(Report().Rows()[0].run.colour, (Rgba{0, 0, 0, 255}));
    // Black over the dark half does not read.
    EXPECT_EQ(HeadingVerdict(), ui::FromUtf8("読めない"));
    // Wide again: white, and it reads.
    EXPECT_EQ(Send(Layout(25, 2, 7, 1280)), 204);
    ASSERT_TRUE(WaitForMessage(ui::FromUtf8("ブラウザの配置で測定: 幅 1280 × 高さ 720")));
    EXPECT_EQ(Report().Rows()[0].run.colour, (Rgba{255, 255, 255, 255}));
    EXPECT_EQ(HeadingVerdict(), ui::FromUtf8("読める"));
}

TEST_F(ReportLiveLayoutTest, ALayoutOfAnotherTextWaitsForTheNext) {
    // Typed since the page was served (no tab is open to be served the new
    // text): the tab's layout is of the old text, whose tree is not this one.
    SendMessageW(form.Memo1.Handle(), EM_SETSEL, 0, 0);
    SendMessageW(form.Memo1.Handle(), EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L"<P>new</P>"));
    HandleMessagesFor(600);
    ASSERT_TRUE(WaitForCount());
    EXPECT_EQ(Send(Layout(25)), 204);
    HandleMessagesFor(300);
    EXPECT_FALSE(Report().LaidOut());
    EXPECT_NE(WindowText(Report().Lbl_Message.Handle())
                  .find(ui::FromUtf8("ブラウザの配置を待っています")),
              std::wstring::npos);
}

}  // namespace
}  // namespace tintframe::testing
