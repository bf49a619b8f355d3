#pragma once

namespace tintframe {

// The window size that @media width and height queries are answered for.
struct ViewportSize {
    int width = 1280;
    int height = 720;
    friend bool operator==(const ViewportSize&, const ViewportSize&) = default;
};

}  // namespace tintframe
