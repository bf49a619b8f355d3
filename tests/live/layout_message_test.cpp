#include "live/layout_message.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace tintframe::live {
namespace {

constexpr std::uint64_t kVersion = 7;

// A message as the served script sends it, with `replace` pairs applied to
// its text: each bad case is this one with one thing wrong.
std::string Message(const std::vector<std::pair<std::string, std::string>>& replace = {}) {
    std::string text = R"({"format":1,"version":7,"viewport":[1280,720],"pixelRatio":1.5,)"
                       R"("document":[1280,2400.5],)"
                       R"("background":{"image":"/p/*image/%E5%86%99.jpg","imageSize":[800,600],)"
                       R"("repeat":["repeat","no-repeat"],"position":[[50,-10],[0,20.25]],)"
                       R"("size":["auto",[0,300]],"attachment":"scroll","area":[0,0,1280,2400.5]},)"
                       R"("texts":[{"index":0,"text":"見出し","colour":[255,255,255,255],)"
                       R"("large":true,"generated":false,)"
                       R"("layers":[{"colour":[0,0,0,128],"image":false}],)"
                       R"("boxes":[[8,21.4375,120.5,37],[8,58.4375,64,37]]},)"
                       R"({"index":3,"text":"→","colour":[0,0,0,255],"large":false,)"
                       R"("generated":true,"layers":[],"boxes":[[-4,0,10,10]]}]})";
    for (const auto& [from, to] : replace) {
        const std::size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos) text.replace(at, from.size(), to);
    }
    return text;
}

TEST(LayoutMessage, ReadsAMessageAsTheScriptSendsIt) {
    const auto read = ReadLayoutMessage(Message(), kVersion);
    ASSERT_TRUE(std::holds_alternative<LayoutMessage>(read))
        << std::get<LayoutRefusal>(read).reason;
    const LayoutMessage& message = std::get<LayoutMessage>(read);
    EXPECT_EQ(message.version, kVersion);
    EXPECT_EQ(message.viewportWidth, 1280);
    EXPECT_EQ(message.viewportHeight, 720);
    EXPECT_EQ(message.pixelRatio, 1.5);
    EXPECT_EQ(message.documentWidth, 1280);
    EXPECT_EQ(message.documentHeight, 2400.5);
    ASSERT_TRUE(message.background);
    const CanvasBackground& background = *message.background;
    EXPECT_EQ(background.image, "/p/*image/%E5%86%99.jpg");
    EXPECT_EQ(background.imageWidth, 800);
    EXPECT_EQ(background.imageHeight, 600);
    EXPECT_EQ(background.repeatX, RepeatKind::kRepeat);
    EXPECT_EQ(background.repeatY, RepeatKind::kNoRepeat);
    EXPECT_EQ(background.positionX, (LengthPercentage{50, -10}));
    EXPECT_EQ(background.positionY, (LengthPercentage{0, 20.25}));
    EXPECT_EQ(background.size, (BackgroundSize{BackgroundSize::Kind::kAxes, std::nullopt,
                                               LengthPercentage{0, 300}}));
    EXPECT_EQ(background.attachment, Attachment::kScroll);
    EXPECT_EQ(background.area, (CssRect{0, 0, 1280, 2400.5}));
    ASSERT_EQ(message.texts.size(), 2u);
    const LayoutText& heading = message.texts[0];
    EXPECT_EQ(heading.index, 0u);
    EXPECT_EQ(heading.text, "見出し");
    EXPECT_EQ(heading.rgba, (std::array<std::uint8_t, 4>{255, 255, 255, 255}));
    EXPECT_TRUE(heading.large);
    EXPECT_FALSE(heading.generated);
    ASSERT_EQ(heading.layers.size(), 1u);
    EXPECT_EQ(heading.layers[0].rgba, (std::array<std::uint8_t, 4>{0, 0, 0, 128}));
    EXPECT_FALSE(heading.layers[0].image);
    EXPECT_EQ(heading.boxes,
              (std::vector<LayoutBox>{{8, 21.4375, 120.5, 37}, {8, 58.4375, 64, 37}}));
    EXPECT_TRUE(message.texts[1].generated);
    EXPECT_EQ(message.texts[1].boxes, (std::vector<LayoutBox>{{-4, 0, 10, 10}}));
}

TEST(LayoutMessage, ReadsEachFormOfTheBackground) {
    struct Case {
        std::string background;
        bool image;
        BackgroundSize size;
        RepeatKind repeatX;
        Attachment attachment;
    };
    using Kind = BackgroundSize::Kind;
    const std::string rest = R"("repeat":["space","round"],"position":[[0,0],[100,0]],)";
    const std::vector<Case> cases = {
        {"null", false, {}, RepeatKind::kRepeat, Attachment::kScroll},
        {R"({"image":"a","imageSize":[1,1],)" + rest +
             R"("size":"auto","attachment":"fixed","area":[0,0,0,0]})",
         true,
         {},
         RepeatKind::kSpace,
         Attachment::kFixed},
        {R"({"image":"a","imageSize":[1,1],)" + rest +
             R"("size":"cover","attachment":"local","area":[-8,0,1,1]})",
         true,
         {Kind::kCover, {}, {}},
         RepeatKind::kSpace,
         Attachment::kLocal},
        {R"({"image":"a","imageSize":[0.5,1],)" + rest +
             R"("size":"contain","attachment":"scroll","area":[0,0,1,1]})",
         true,
         {Kind::kContain, {}, {}},
         RepeatKind::kSpace,
         Attachment::kScroll},
        {R"({"image":"a","imageSize":[1,1],)" + rest +
             R"("size":[[50,2],"auto"],"attachment":"scroll","area":[0,0,1,1]})",
         true,
         {Kind::kAxes, LengthPercentage{50, 2}, {}},
         RepeatKind::kSpace,
         Attachment::kScroll},
    };
    for (const Case& c : cases) {
        const std::string body =
            Message({{Message().substr(Message().find("{\"image\""),
                                       Message().find(",\"texts\"") - Message().find("{\"image\"")),
                      c.background}});
        const auto read = ReadLayoutMessage(body, kVersion);
        ASSERT_TRUE(std::holds_alternative<LayoutMessage>(read))
            << c.background << ": " << std::get<LayoutRefusal>(read).reason;
        const auto& background = std::get<LayoutMessage>(read).background;
        ASSERT_EQ(background.has_value(), c.image) << c.background;
        if (!background) continue;
        EXPECT_EQ(background->size, c.size) << c.background;
        EXPECT_EQ(background->repeatX, c.repeatX) << c.background;
        EXPECT_EQ(background->repeatY, RepeatKind::kRound) << c.background;
        EXPECT_EQ(background->positionY, (LengthPercentage{100, 0})) << c.background;
        EXPECT_EQ(background->attachment, c.attachment) << c.background;
    }
    // No texts at all, members it does not know, another order.
    EXPECT_TRUE(std::holds_alternative<LayoutMessage>(ReadLayoutMessage(
        R"({"texts":[],"x":{"y":[1]},"background":null,"document":[0,0],"pixelRatio":0.25,)"
        R"("viewport":[1,1],"version":7,"format":1})",
        kVersion)));
}

TEST(LayoutMessage, RefusesWithAReasonAndNothingElse) {
    using Replace = std::vector<std::pair<std::string, std::string>>;
    const std::vector<Replace> cases = {
        // Another load, another format.
        {{R"("version":7)", R"("version":6)"}},
        {{R"("version":7)", R"("version":"7")"}},
        {{R"("format":1)", R"("format":2)"}},
        {{R"("format":1,)", ""}},
        // Bad JSON.
        {{R"("texts":[)", R"("texts":[,)"}},
        {{R"(}]})", R"(}])"}},
        {{R"(}]})", R"(}]}})"}},
        {{R"("format":1)", R"('format':1)"}},
        {{R"("format":1)", "\"format\":1 /* c */"}},
        {{"見出し", "\xC3\x28"}},
        // Numbers absurd, non-finite, negative or of the wrong type.
        {{"[1280,720]", "[0,720]"}},
        {{"[1280,720]", "[1280,-720]"}},
        {{"[1280,720]", "[1280,1e400]"}},
        {{"[1280,720]", "[1280,NaN]"}},
        {{"[1280,720]", "[1280,Infinity]"}},
        {{"[1280,720]", "[1280,33554433]"}},
        {{"[1280,720]", "[1280]"}},
        {{"[1280,720]", "[1280,720,1]"}},
        {{"[1280,720]", R"({"width":1280,"height":720})"}},
        {{R"("pixelRatio":1.5)", R"("pixelRatio":0)"}},
        {{R"("pixelRatio":1.5)", R"("pixelRatio":-1)"}},
        {{R"("pixelRatio":1.5)", R"("pixelRatio":33)"}},
        {{R"("pixelRatio":1.5)", R"("pixelRatio":"1.5")"}},
        {{"2400.5]", "-1]"}},
        {{"[800,600]", "[0,600]"}},
        {{"[800,600]", "[800,-1]"}},
        {{"[[50,-10]", "[[1e7,-10]"}},
        {{"[[50,-10]", "[[50,-4e7]"}},
        {{"[[50,-10]", "[[50,null]"}},
        {{"[0,300]", "[0,-300]"}},
        {{"[0,300]", "[-1,300]"}},
        {{R"("auto",[0,300])", R"("auto")"}},
        {{R"(["auto",)", R"(["Auto",)"}},
        {{R"("size":[)", R"("size":"fill",)"}},
        {{R"("no-repeat")", R"("repeat-x")"}},
        {{R"("no-repeat")", R"("NO-REPEAT")"}},
        {{R"("scroll")", R"("sticky")"}},
        {{"[0,0,1280,2400.5]", "[0,0,1280,-1]"}},
        {{"[0,0,1280,2400.5]", "[0,0,1280]"}},
        {{"[0,0,1280,2400.5]", "[NaN,0,1280,1]"}},
        {{R"("image":"/p)", R"("image":3,"x":"/p)"}},
        {{R"("image":"/p/*image/%E5%86%99.jpg")", R"("image":"")"}},
        {{R"("image":"/p/*image/%E5%86%99.jpg")",
          "\"image\":\"" + std::string(LayoutLimits::kLongestAddress + 1, 'a') + "\""}},
        // Texts.
        {{R"("texts":[)", R"("texts":{"a":[)"}, {"}]}", "}]}}"}},
        {{R"("index":0)", R"("index":-1)"}},
        {{R"("index":0)", R"("index":0.5)"}},
        {{R"("index":3)", R"("index":0)"}},
        {{R"("index":0,)", ""}},
        {{R"("text":"見出し")", R"("text":null)"}},
        {{R"("text":"見出し")",
          "\"text\":\"" + std::string(LayoutLimits::kLongestText + 1, 'a') + "\""}},
        {{"[255,255,255,255]", "[256,255,255,255]"}},
        {{"[255,255,255,255]", "[255,255,255]"}},
        {{"[255,255,255,255]", "[255,255,255,1.0]"}},
        {{R"("large":true)", R"("large":1)"}},
        {{R"("generated":false)", R"("generated":"false")"}},
        {{R"("layers":[{"colour")", R"("layers":[3,{"colour")"}},
        {{R"("image":false)", R"("image":0)"}},
        {{"[8,21.4375,120.5,37]", "[8,21.4375,-120.5,37]"}},
        {{"[8,21.4375,120.5,37]", "[8,21.4375,120.5]"}},
        {{"[8,21.4375,120.5,37]", "[8,-4e7,120.5,37]"}},
        {{"[8,21.4375,120.5,37]", R"({"x":8,"y":21,"width":120,"height":37})"}},
        {{"[[-4,0,10,10]]", "[[-4,0,10,10],[0,0,1,1]]"}},
        // Deep nesting past what a message has, however small.
        {{R"("format":1)", R"("format":1,"x":)" + std::string(20, '[') + std::string(20, ']')}},
    };
    for (const Replace& replace : cases) {
        const std::string body = Message(replace);
        const auto read = ReadLayoutMessage(body, kVersion);
        ASSERT_TRUE(std::holds_alternative<LayoutRefusal>(read)) << body.substr(0, 300);
        const std::string& reason = std::get<LayoutRefusal>(read).reason;
        EXPECT_FALSE(reason.empty());
        EXPECT_LT(reason.size(), 100u);
    }
    for (const std::string body : {"", "null", "[]", "7", "{}", "{\"format\":1}"}) {
        EXPECT_TRUE(std::holds_alternative<LayoutRefusal>(ReadLayoutMessage(body, kVersion)))
            << body;
    }
    // The message of one load is refused by another.
    EXPECT_TRUE(std::holds_alternative<LayoutRefusal>(ReadLayoutMessage(Message(), 8)));
}

TEST(LayoutMessage, RefusesPastItsLimits) {
    const std::string text = R"({"index":%,"text":"a","colour":[0,0,0,255],"large":false,)"
                             R"("generated":false,"layers":[],"boxes":[@]})";
    // `texts` texts of `boxes` boxes each.
    const auto message = [&](std::size_t texts, std::size_t boxes) {
        std::string boxList;
        for (std::size_t b = 0; b < boxes; ++b) boxList += b == 0 ? "[0,0,1,1]" : ",[0,0,1,1]";
        std::string body = R"({"format":1,"version":7,"viewport":[1,1],"pixelRatio":1,)"
                           R"("document":[1,1],"background":null,"texts":[)";
        for (std::size_t t = 0; t < texts; ++t) {
            std::string one = text;
            one.replace(one.find('%'), 1, std::to_string(t));
            one.replace(one.find('@'), 1, boxList);
            body += (t == 0 ? "" : ",") + one;
        }
        return body + "]}";
    };
    // The counts lowered, so as to be reached cheaply.
    const LayoutLimits limits{4096, 5, 12};
    const auto read = [&](const std::string& body) {
        return ReadLayoutMessage(body, kVersion, limits);
    };
    EXPECT_TRUE(std::holds_alternative<LayoutMessage>(read(message(1, 12))));
    EXPECT_TRUE(std::holds_alternative<LayoutMessage>(read(message(5, 2))));
    EXPECT_TRUE(std::holds_alternative<LayoutRefusal>(read(message(1, 13))));
    // The boxes count over all texts.
    EXPECT_TRUE(std::holds_alternative<LayoutRefusal>(read(message(2, 7))));
    EXPECT_TRUE(std::holds_alternative<LayoutRefusal>(read(message(6, 0))));
    const std::string large = message(1, 12) + std::string(4096, ' ');
    EXPECT_TRUE(std::holds_alternative<LayoutMessage>(ReadLayoutMessage(large, kVersion)));
    EXPECT_EQ(std::get<LayoutRefusal>(read(large)).reason, "配置の報告が大きすぎます");
    // Under the page's limits a million boxes is past the size before
    // anything is parsed.
    const std::string million = message(1, 1'000'000);
    ASSERT_GT(million.size(), LayoutLimits{}.largestMessage);
    EXPECT_EQ(std::get<LayoutRefusal>(ReadLayoutMessage(million, kVersion)).reason,
              "配置の報告が大きすぎます");
}

}  // namespace
}  // namespace tintframe::live
