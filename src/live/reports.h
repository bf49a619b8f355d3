#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <variant>

namespace tintframe::live {

// What the served page tells the program: a POST of a JSON object to
// "*report/<kind>" under the prefix.

// "load", after every load of the page.
struct LoadReport {
    // The version of the served page that loaded: its script carries it.
    std::uint64_t version = 0;
    // From the start of the navigation to the load event, in the page's own
    // clock.
    double loadMs = 0;
    // From the load event to the moment the report was sent: taken from the
    // moment it arrives, it gives the load's moment in the program's clock.
    double ageMs = 0;
    // The load event's moment by the page's wall clock, in milliseconds since
    // 1970, when it says: free of the report's own trip, for measurements
    // against the program's wall clock.
    std::optional<double> atEpochMs;
};

using Report = std::variant<LoadReport>;

// "layout", after every load, resize and change of zoom: read by
// ReadLayoutMessage (live/layout_message.h) against the version served, not
// here.

// The largest body a report of `kind` may have; 0 for a kind there is none
// of.
std::size_t LargestReport(std::string_view kind);

// The report of `kind` in `body`: a JSON object with the kind's members, each
// of its type and within its range (members it does not know are left
// aside). Nothing for an unknown kind, a layout, a body over its size,
// malformed JSON, or a member missing, mistyped or out of range.
std::optional<Report> ParseReport(std::string_view kind, std::string_view body);

}  // namespace tintframe::live
