#include "live/layout_message.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <tuple>
#include <utility>

namespace tintframe::live {
namespace {

using Json = nlohmann::json;
using Limits = LayoutLimits;

// A message nests six deep (texts, a text, its layers, a layer, its
// colour); past that it is none of ours, and deep nesting would only cost
// memory before it was refused.
constexpr int kDeepestNesting = 8;
// Integers a script's number holds exactly.
constexpr std::uint64_t kLargestInteger = (std::uint64_t{1} << 53) - 1;

// Thrown within the reader only, caught at its top: the first fault found.
struct Refused {
    const char* reason;
};

bool NestsTooDeep(std::string_view body) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < body.size(); ++i) {
        const char c = body[i];
        if (inString) {
            if (c == '\\') {
                ++i;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > kDeepestNesting) return true;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return false;
}

const Json& Member(const Json& object, const char* name) {
    const auto member = object.find(name);
    if (member == object.end()) throw Refused{"欠けた項目があります"};
    return *member;
}

const Json& Array(const Json& value, std::size_t size) {
    if (!value.is_array() || value.size() != size) throw Refused{"項目の形が違います"};
    return value;
}

double Number(const Json& value, double lowest, double largest) {
    if (!value.is_number()) throw Refused{"数であるべき項目が数ではありません"};
    const double number = value.get<double>();
    if (!std::isfinite(number) || number < lowest || number > largest) {
        throw Refused{"数が範囲を外れています"};
    }
    return number;
}

std::uint64_t Integer(const Json& value, std::uint64_t largest) {
    if (!value.is_number_unsigned()) throw Refused{"整数であるべき項目が整数ではありません"};
    const std::uint64_t number = value.get<std::uint64_t>();
    if (number > largest) throw Refused{"数が範囲を外れています"};
    return number;
}

bool Boolean(const Json& value) {
    if (!value.is_boolean()) throw Refused{"真偽であるべき項目が真偽ではありません"};
    return value.get<bool>();
}

const std::string& String(const Json& value, std::size_t longest) {
    if (!value.is_string()) throw Refused{"文字列であるべき項目が文字列ではありません"};
    const std::string& text = value.get_ref<const std::string&>();
    if (text.size() > longest) throw Refused{"文字列が長すぎます"};
    return text;
}

// A width and height of at least `smallest`.
std::pair<double, double> Size(const Json& value, double smallest) {
    const Json& pair = Array(value, 2);
    return {Number(pair[0], smallest, Limits::kLargestLength),
            Number(pair[1], smallest, Limits::kLargestLength)};
}

std::array<std::uint8_t, 4> Rgba(const Json& value) {
    const Json& channels = Array(value, 4);
    std::array<std::uint8_t, 4> rgba{};
    for (std::size_t i = 0; i < 4; ++i)
        rgba[i] = static_cast<std::uint8_t>(Integer(channels[i], 255));
    return rgba;
}

LengthPercentage Offset(const Json& value) {
    const Json& pair = Array(value, 2);
    return {Number(pair[0], -Limits::kLargestPercent, Limits::kLargestPercent),
            Number(pair[1], -Limits::kLargestLength, Limits::kLargestLength)};
}

std::optional<LengthPercentage> SizeAxis(const Json& value) {
    if (value.is_string() && value.get_ref<const std::string&>() == "auto") return std::nullopt;
    const Json& pair = Array(value, 2);
    // A negative size is invalid CSS; computed values never hold one.
    return LengthPercentage{Number(pair[0], 0, Limits::kLargestPercent),
                            Number(pair[1], 0, Limits::kLargestLength)};
}

BackgroundSize SizeOf(const Json& value) {
    BackgroundSize size;
    if (value.is_string()) {
        const std::string& keyword = value.get_ref<const std::string&>();
        if (keyword == "cover") {
            size.kind = BackgroundSize::Kind::kCover;
        } else if (keyword == "contain") {
            size.kind = BackgroundSize::Kind::kContain;
        } else if (keyword != "auto") {
            throw Refused{"背景の大きさが読めません"};
        }
        return size;
    }
    const Json& pair = Array(value, 2);
    size.width = SizeAxis(pair[0]);
    size.height = SizeAxis(pair[1]);
    return size;
}

RepeatKind Repeat(const Json& value) {
    const std::string& keyword = String(value, 16);
    if (keyword == "repeat") return RepeatKind::kRepeat;
    if (keyword == "no-repeat") return RepeatKind::kNoRepeat;
    if (keyword == "space") return RepeatKind::kSpace;
    if (keyword == "round") return RepeatKind::kRound;
    throw Refused{"背景の繰り返しが読めません"};
}

Attachment AttachmentOf(const Json& value) {
    const std::string& keyword = String(value, 16);
    if (keyword == "scroll") return Attachment::kScroll;
    if (keyword == "fixed") return Attachment::kFixed;
    if (keyword == "local") return Attachment::kLocal;
    throw Refused{"背景の固定が読めません"};
}

std::optional<CanvasBackground> BackgroundOf(const Json& value) {
    if (value.is_null()) return std::nullopt;
    if (!value.is_object()) throw Refused{"項目の形が違います"};
    CanvasBackground background;
    background.image = String(Member(value, "image"), Limits::kLongestAddress);
    if (background.image.empty()) throw Refused{"背景画像の場所が空です"};
    // An image of no size draws nothing: Chromium then shows no image.
    const auto [width, height] = Size(Member(value, "imageSize"), 0);
    if (width <= 0 || height <= 0) throw Refused{"背景画像の大きさが 0 です"};
    background.imageWidth = width;
    background.imageHeight = height;
    const Json& repeat = Array(Member(value, "repeat"), 2);
    background.repeatX = Repeat(repeat[0]);
    background.repeatY = Repeat(repeat[1]);
    const Json& position = Array(Member(value, "position"), 2);
    background.positionX = Offset(position[0]);
    background.positionY = Offset(position[1]);
    background.size = SizeOf(Member(value, "size"));
    background.attachment = AttachmentOf(Member(value, "attachment"));
    const Json& area = Array(Member(value, "area"), 4);
    background.area = {Number(area[0], -Limits::kLargestLength, Limits::kLargestLength),
                       Number(area[1], -Limits::kLargestLength, Limits::kLargestLength),
                       Number(area[2], 0, Limits::kLargestLength),
                       Number(area[3], 0, Limits::kLargestLength)};
    return background;
}

LayoutText TextOf(const Json& value, std::size_t& boxesLeft) {
    if (!value.is_object()) throw Refused{"項目の形が違います"};
    LayoutText text;
    text.index = static_cast<std::size_t>(Integer(Member(value, "index"), kLargestInteger));
    text.text = String(Member(value, "text"), Limits::kLongestText);
    text.rgba = Rgba(Member(value, "colour"));
    text.large = Boolean(Member(value, "large"));
    text.generated = Boolean(Member(value, "generated"));
    const Json& layers = Member(value, "layers");
    if (!layers.is_array()) throw Refused{"項目の形が違います"};
    if (layers.size() > Limits::kMostLayers) throw Refused{"背景の層が多すぎます"};
    for (const Json& layer : layers) {
        if (!layer.is_object()) throw Refused{"項目の形が違います"};
        text.layers.push_back({Rgba(Member(layer, "colour")), Boolean(Member(layer, "image"))});
    }
    const Json& boxes = Member(value, "boxes");
    if (!boxes.is_array()) throw Refused{"項目の形が違います"};
    if (boxes.size() > boxesLeft) throw Refused{"文字の箱が多すぎます"};
    boxesLeft -= boxes.size();
    if (text.generated && boxes.size() > 1) throw Refused{"生成された文字の箱が一つではありません"};
    text.boxes.reserve(boxes.size());
    for (const Json& box : boxes) {
        const Json& edges = Array(box, 4);
        const double x = Number(edges[0], -Limits::kLargestLength, Limits::kLargestLength);
        const double y = Number(edges[1], -Limits::kLargestLength, Limits::kLargestLength);
        const double width = Number(edges[2], 0, Limits::kLargestLength);
        const double height = Number(edges[3], 0, Limits::kLargestLength);
        text.boxes.push_back({x, y, width, height});
    }
    return text;
}

LayoutMessage MessageOf(const Json& object, std::uint64_t version, const LayoutLimits& limits) {
    if (Integer(Member(object, "format"), kLargestInteger) != kLayoutFormat) {
        throw Refused{"配置の形式の版が違います"};
    }
    LayoutMessage message;
    message.version = Integer(Member(object, "version"), kLargestInteger);
    if (message.version != version) throw Refused{"別の読み込みの配置です"};
    std::tie(message.viewportWidth, message.viewportHeight) = Size(Member(object, "viewport"), 1);
    message.pixelRatio = Number(Member(object, "pixelRatio"), 0, Limits::kLargestPixelRatio);
    if (message.pixelRatio <= 0) throw Refused{"数が範囲を外れています"};
    std::tie(message.documentWidth, message.documentHeight) = Size(Member(object, "document"), 0);
    message.background = BackgroundOf(Member(object, "background"));
    const Json& texts = Member(object, "texts");
    if (!texts.is_array()) throw Refused{"項目の形が違います"};
    if (texts.size() > limits.mostTexts) throw Refused{"文字が多すぎます"};
    std::size_t boxesLeft = limits.mostBoxes;
    message.texts.reserve(texts.size());
    for (const Json& text : texts) {
        message.texts.push_back(TextOf(text, boxesLeft));
        if (message.texts.size() > 1 &&
            message.texts.back().index <= message.texts[message.texts.size() - 2].index) {
            throw Refused{"文字の順番が木の順ではありません"};
        }
    }
    return message;
}

}  // namespace

std::variant<LayoutMessage, LayoutRefusal> ReadLayoutMessage(std::string_view body,
                                                             std::uint64_t version,
                                                             const LayoutLimits& limits) {
    if (body.size() > limits.largestMessage) return OversizedLayout();
    if (NestsTooDeep(body)) return LayoutRefusal{"配置の報告が JSON として読めません"};
    // No exceptions from the parser: anything malformed comes back discarded.
    const Json object = Json::parse(body.begin(), body.end(), nullptr, false);
    if (object.is_discarded() || !object.is_object()) {
        return LayoutRefusal{"配置の報告が JSON として読めません"};
    }
    try {
        return MessageOf(object, version, limits);
    } catch (const Refused& refused) {
        return LayoutRefusal{refused.reason};
    }
}

LayoutRefusal OversizedLayout() {
    return {"配置の報告が大きすぎます"};
}

}  // namespace tintframe::live
