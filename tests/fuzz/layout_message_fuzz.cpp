// Fuzzes the layout message reader: whatever comes in, it gives a message or
// a short reason, never both, and a message it gives keeps every limit.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <variant>

#include "fuzz_check.h"
#include "live/layout_message.h"

namespace tintframe::live {
namespace {

using Limits = LayoutLimits;
// Counts low enough for a fuzzed input to pass them.
constexpr LayoutLimits kSmall{4096, 8, 16};

bool Length(double value, double lowest) {
    return std::isfinite(value) && value >= lowest && value <= Limits::kLargestLength;
}

void CheckMessage(const LayoutMessage& message) {
    FUZZ_CHECK(message.version == 7);
    FUZZ_CHECK(Length(message.viewportWidth, 1) && Length(message.viewportHeight, 1));
    FUZZ_CHECK(Length(message.documentWidth, 0) && Length(message.documentHeight, 0));
    FUZZ_CHECK(message.pixelRatio > 0 && message.pixelRatio <= Limits::kLargestPixelRatio);
    if (message.background) {
        const CanvasBackground& background = *message.background;
        FUZZ_CHECK(!background.image.empty() && background.image.size() <= Limits::kLongestAddress);
        FUZZ_CHECK(Length(background.imageWidth, 0) && background.imageWidth > 0);
        FUZZ_CHECK(Length(background.imageHeight, 0) && background.imageHeight > 0);
        for (const LengthPercentage& offset : {background.positionX, background.positionY}) {
            FUZZ_CHECK(std::abs(offset.percent) <= Limits::kLargestPercent);
            FUZZ_CHECK(std::abs(offset.px) <= Limits::kLargestLength);
        }
        for (const auto& axis : {background.size.width, background.size.height}) {
            if (axis) FUZZ_CHECK(axis->percent >= 0 && axis->px >= 0);
        }
    }
    FUZZ_CHECK(message.texts.size() <= kSmall.mostTexts);
    std::size_t boxes = 0;
    for (std::size_t t = 0; t < message.texts.size(); ++t) {
        const LayoutText& text = message.texts[t];
        if (t > 0) FUZZ_CHECK(text.index > message.texts[t - 1].index);
        FUZZ_CHECK(text.text.size() <= Limits::kLongestText);
        FUZZ_CHECK(text.layers.size() <= Limits::kMostLayers);
        FUZZ_CHECK(!text.generated || text.boxes.size() <= 1);
        boxes += text.boxes.size();
        for (const LayoutBox& box : text.boxes) {
            FUZZ_CHECK(Length(box.x, -Limits::kLargestLength));
            FUZZ_CHECK(Length(box.y, -Limits::kLargestLength));
            FUZZ_CHECK(Length(box.width, 0) && Length(box.height, 0));
        }
    }
    FUZZ_CHECK(boxes <= kSmall.mostBoxes);
}

}  // namespace
}  // namespace tintframe::live

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tintframe::live;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    // Under the page's limits and under small ones, which then refuse
    // whatever the page's refuse, and more.
    const auto read = ReadLayoutMessage(input, 7);
    const auto small = ReadLayoutMessage(input, 7, kSmall);
    if (std::holds_alternative<LayoutRefusal>(read)) {
        FUZZ_CHECK(std::holds_alternative<LayoutRefusal>(small));
    }
    for (const auto* result : {&read, &small}) {
        if (const auto* message = std::get_if<LayoutMessage>(result)) {
            if (result == &small) {
                FUZZ_CHECK(input.size() <= kSmall.largestMessage);
                CheckMessage(*message);
            }
        } else {
            const std::string_view reason = std::get<LayoutRefusal>(*result).reason;
            FUZZ_CHECK(!reason.empty() && reason.size() < 100);
        }
    }
    return 0;
}
