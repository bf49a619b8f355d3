#include "live/reports.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "live/layout_message.h"

namespace tintframe::live {
namespace {

using Json = nlohmann::json;

constexpr std::string_view kLoad = "load";
constexpr std::string_view kLayout = "layout";
// Far more than the few members a load report has.
constexpr std::size_t kLargestLoadReport = 1024;
// Integers a script's number holds exactly.
constexpr std::uint64_t kLargestVersion = (std::uint64_t{1} << 53) - 1;

// The member's number, when it is one within [0, largest].
std::optional<double> Milliseconds(const Json& object, const char* name, double largest) {
    const auto member = object.find(name);
    if (member == object.end() || !member->is_number()) return std::nullopt;
    const double value = member->get<double>();
    if (!std::isfinite(value) || value < 0 || value > largest) return std::nullopt;
    return value;
}

std::optional<Report> ParseLoad(const Json& object) {
    const auto version = object.find("version");
    if (version == object.end() || !version->is_number_unsigned()) return std::nullopt;
    LoadReport report;
    report.version = version->get<std::uint64_t>();
    if (report.version == 0 || report.version > kLargestVersion) return std::nullopt;
    // A load of an hour, or a report sent a minute after its load, is no
    // page of ours.
    const std::optional<double> load = Milliseconds(object, "load", 3'600'000);
    const std::optional<double> age = Milliseconds(object, "age", 60'000);
    if (!load || !age) return std::nullopt;
    report.loadMs = *load;
    report.ageMs = *age;
    // From 2001 to 2286, if given at all.
    if (object.contains("at")) {
        const std::optional<double> at = Milliseconds(object, "at", 1e13);
        if (!at || *at < 1e12) return std::nullopt;
        report.atEpochMs = *at;
    }
    return report;
}

}  // namespace

std::size_t LargestReport(std::string_view kind) {
    if (kind == kLoad) return kLargestLoadReport;
    if (kind == kLayout) return LayoutLimits{}.largestMessage;
    return 0;
}

std::optional<Report> ParseReport(std::string_view kind, std::string_view body) {
    if (kind != kLoad || body.size() > kLargestLoadReport) return std::nullopt;
    // No exceptions: anything malformed comes back discarded.
    const Json object = Json::parse(body.begin(), body.end(), nullptr, false);
    if (object.is_discarded() || !object.is_object()) return std::nullopt;
    return ParseLoad(object);
}

}  // namespace tintframe::live
