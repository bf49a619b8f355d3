// 表示 → ライブ表示 in the main window: the page still written as always, the
// browser sent to the served page once, the open tab told to reload on
// every drop and pause in the typing, the port closed when it is turned off.
#include <gtest/gtest.h>

#include <string>

#include "http_client.h"
#include "live/served_page.h"
#include "main_window_fixture.h"
#include "ui/files.h"
#include "ui/wide_text.h"

namespace tintframe::testing {
namespace {

constexpr char kBody[] = "<P>over the background</P>\r\n";

class LiveViewTest : public MainWindowTest {
protected:
    LiveViewTest() : MainWindowTest(std::string_view("[Settings]\r\nLiveView=1\r\n")) {
        form.Memo1.SetAnsiText(kBody);
    }

    // The address the browser was sent to, taken apart.
    struct Address {
        std::uint16_t port = 0;
        std::string prefix;
        std::string path;
    };
    static Address AddressOf(const std::wstring& launched) {
        const std::string text = ui::ToUtf8(launched);
        const std::string start = "http://127.0.0.1:";
        Address address;
        if (text.rfind(start, 0) != 0) return address;
        const std::size_t slash = text.find('/', start.size());
        const std::size_t next = text.find('/', slash + 1);
        address.port = static_cast<std::uint16_t>(std::stoi(text.substr(start.size())));
        address.prefix = text.substr(slash + 1, next - slash - 1);
        address.path = text.substr(next + 1);
        return address;
    }
    live::test::Reply Fetch(const Address& at, const std::string& path) {
        return live::test::Parse(
            live::test::Talk(at.port, live::test::Get("/" + at.prefix + "/" + path,
                                                      "127.0.0.1:" + std::to_string(at.port)))
                .bytes);
    }
};

TEST_F(LiveViewTest, ServesThePageWrittenAsAlwaysAndOpensItOnce) {
    EXPECT_TRUE(form.LiveViewItem.Checked());
    const std::wstring wall = MakeImage(L"pics\\wall.gif");
    Drop(MakeDrop({wall}));
    // The file is the page the program has always written.
    EXPECT_EQ(ReadFileBytes(DefaultPagePath()), ExpectedPage(ui::ToAnsi(wall), kBody));
    ASSERT_EQ(desktop.launches.size(), 1u);
    const Address at = AddressOf(desktop.launches[0].file);
    ASSERT_NE(at.port, 0) << ui::ToUtf8(desktop.launches[0].file);
    // 128 bits, fresh: 32 hex digits.
    EXPECT_EQ(at.prefix.size(), 32u);
    EXPECT_EQ(at.prefix.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(at.path, "test.htm");

    // The served page differs from the file by the image's address, which
    // the http page could not follow as a drive path, and the script.
    const live::test::Reply page = Fetch(at, "test.htm");
    EXPECT_EQ(page.status, 200);
    EXPECT_EQ(page.body, ExpectedPage(live::ServedImageAddress(at.prefix, "wall.gif"), kBody) +
                             live::LiveScript(at.prefix, 1));
    const std::string charset(live::CharsetOf(GetACP()));
    EXPECT_EQ(page.headers.at("content-type"), "text/html; charset=" + charset);
    EXPECT_EQ(Fetch(at, "*image/wall.gif").body, "GIF89a");
    // The settings file is beside the page, but only what the page refers to
    // relatively is a file of its folder: that is any file there, never one
    // outside it.
    EXPECT_EQ(Fetch(at, "pics/wall.gif").body, "GIF89a");
    EXPECT_EQ(Fetch(at, "../test.htm").status, 404);
}

TEST_F(LiveViewTest, AnOpenTabReloadsInsteadOfANewOne) {
    const std::wstring wall = MakeImage(L"wall.gif");
    Drop(MakeDrop({wall}));
    ASSERT_EQ(desktop.launches.size(), 1u);
    const Address at = AddressOf(desktop.launches[0].file);

    // The tab's script holds the event stream open.
    live::test::asio::io_context io;
    live::test::tcp::socket stream(io);
    stream.connect(
        live::test::tcp::endpoint(live::test::asio::ip::make_address_v4("127.0.0.1"), at.port));
    live::test::asio::write(
        stream,
        live::test::asio::buffer("GET /" + at.prefix + "/*events HTTP/1.1\r\nHost: 127.0.0.1:" +
                                 std::to_string(at.port) + "\r\n\r\n"));
    std::string events;
    const auto readUntilReloads = [&](std::size_t count, DWORD limit = 3000) {
        std::array<char, 512> buffer{};
        const DWORD start = GetTickCount();
        std::size_t seen = 0;
        while (GetTickCount() - start < limit) {
            app.ProcessMessages();
            boost::system::error_code error;
            if (stream.available(error) > 0) {
                const std::size_t size = stream.read_some(live::test::asio::buffer(buffer), error);
                events.append(buffer.data(), size);
            }
            seen = 0;
            for (std::size_t at = 0; (at = events.find("event: reload", at)) != std::string::npos;
                 ++at) {
                ++seen;
            }
            if (seen >= count) return true;
            Sleep(5);
        }
        return false;
    };
    ASSERT_FALSE(readUntilReloads(1, 500));  // connected, nothing to reload yet

    // F5: the page made again, the open tab reloads, no new launch.
    Choose(form.N9);
    EXPECT_TRUE(readUntilReloads(1));
    EXPECT_EQ(desktop.launches.size(), 1u);

    // The reloaded page, a version on, reports its load to the window's server.
    const live::test::Reply again = Fetch(at, "test.htm");
    EXPECT_NE(again.body.find(live::LiveScript(at.prefix, 2)), std::string::npos);
    const std::string host = "127.0.0.1:" + std::to_string(at.port);
    const live::test::Reply taken = live::test::Parse(
        live::test::Talk(at.port, live::test::Post("/" + at.prefix + "/*report/load", host,
                                                   R"({"version":2,"load":30,"age":1})",
                                                   "application/json", "http://" + host))
            .bytes);
    EXPECT_EQ(taken.status, 204);
    ASSERT_NE(form.LiveServer(), nullptr);
    ASSERT_TRUE(form.LiveServer()->LastLoad());
    EXPECT_EQ(form.LiveServer()->LastLoad()->report.version, 2u);

    // A pause in the typing: the tab follows the editor; the file does not.
    const std::string written = ReadFileBytes(DefaultPagePath());
    SendMessageW(form.Memo1.Handle(), EM_REPLACESEL, TRUE,
                 reinterpret_cast<LPARAM>(L"<P>typed</P>\r\n"));
    EXPECT_TRUE(readUntilReloads(2));
    EXPECT_NE(Fetch(at, "test.htm").body.find("<P>typed</P>"), std::string::npos);
    EXPECT_EQ(ReadFileBytes(DefaultPagePath()), written);

    // The tab closed: the next drop opens the page again.
    stream.close();
    HandleMessagesFor(300);
    Drop(MakeDrop({wall}));
    EXPECT_EQ(desktop.launches.size(), 2u);
}

TEST_F(LiveViewTest, TurnedOffItClosesThePortAndOpensTheFileAgain) {
    const std::wstring wall = MakeImage(L"wall.gif");
    Drop(MakeDrop({wall}));
    ASSERT_EQ(desktop.launches.size(), 1u);
    const Address at = AddressOf(desktop.launches[0].file);
    Choose(form.LiveViewItem);
    EXPECT_FALSE(form.LiveViewItem.Checked());
    EXPECT_EQ(form.LiveServer(), nullptr);
    live::test::asio::io_context io;
    live::test::tcp::socket late(io);
    boost::system::error_code error;
    late.connect(
        live::test::tcp::endpoint(live::test::asio::ip::make_address_v4("127.0.0.1"), at.port),
        error);
    EXPECT_TRUE(error) << "the port is still open";
    Drop(MakeDrop({wall}));
    ASSERT_EQ(desktop.launches.size(), 2u);
    EXPECT_EQ(desktop.launches[1].file, DefaultPagePath());
    // Remembered off.
    form.Close();
    EXPECT_NE(ReadFileBytes(folder.SettingsPath()).find("LiveView=0"), std::string::npos);
}

// Off, as on the first run: the file is opened as always, and a settings
// file without the key keeps its shape.
TEST_F(MainWindowTest, LiveViewIsOffWithoutTheKey) {
    EXPECT_FALSE(form.LiveViewItem.Checked());
    const std::wstring wall = MakeImage(L"wall.gif");
    form.Memo1.SetAnsiText(kBody);
    Drop(MakeDrop({wall}));
    ASSERT_EQ(desktop.launches.size(), 1u);
    EXPECT_EQ(desktop.launches[0].file, DefaultPagePath());
    form.Close();
    EXPECT_EQ(ReadFileBytes(folder.SettingsPath()).find("LiveView"), std::string::npos);
}

}  // namespace
}  // namespace tintframe::testing
