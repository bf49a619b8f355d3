#include "report/report_image.h"

#include <algorithm>
#include <vector>

#include "legibility/measure/luminance_plane.h"
#include "ui/image_file.h"

namespace tintframe {

namespace {

std::optional<ImageProblem> ProblemOf(ui::ImageFailure failure) {
    switch (failure) {
        case ui::ImageFailure::kNone:
        case ui::ImageFailure::kNotShown:
        case ui::ImageFailure::kStopped: return std::nullopt;
        case ui::ImageFailure::kUnknownFormat: return ImageProblem::kUnknownFormat;
        case ui::ImageFailure::kEmpty: return ImageProblem::kEmptyFile;
        case ui::ImageFailure::kCut: return ImageProblem::kCutFile;
        case ui::ImageFailure::kNotFound: return ImageProblem::kNotFound;
        case ui::ImageFailure::kCannotOpen: return ImageProblem::kCannotOpen;
        case ui::ImageFailure::kNoCodec: return ImageProblem::kNoCodec;
        case ui::ImageFailure::kNotRasterised: return ImageProblem::kNotRasterised;
        case ui::ImageFailure::kTooManyPixels: return ImageProblem::kTooManyPixels;
        case ui::ImageFailure::kDamaged: break;
    }
    return ImageProblem::kDamagedFile;
}

// Counts the rows as they come, keeps the first frame's corner for the
// tile, and tells how far it is.
class Counting final : public ui::PictureSink {
public:
    Counting(Rgb background, std::stop_token stop, const CountProgress& progress, bool forMap,
             const CountHeader& header, bool forLayout)
        : builder_(background),
          background_(background),
          stop_(std::move(stop)),
          progress_(progress),
          header_(header),
          forMap_(forMap),
          forLayout_(forLayout) {}

    bool Start(const ui::PictureInfo& info) override {
        info_ = info;
        if (header_) header_({info.width, info.height, info.frames});
        if (forMap_) StartMap();
        if (forLayout_ && info.frames == 1) KeepPixels();
        total_ = std::uint64_t{info.width} * info.height * info.frames;
        corner_.width = std::min<std::size_t>(info.width, kSampleTileSide);
        corner_.height = std::min<std::size_t>(info.height, kSampleTileSide);
        corner_.stride = corner_.width * 4;
        corner_.pixels.assign(corner_.stride * corner_.height, 0);
        return !stop_.stop_requested();
    }

    bool Rows(std::uint32_t frame, std::uint32_t y, std::uint32_t x0, std::uint32_t step,
              std::size_t count, std::size_t rows, std::span<const std::uint8_t> bgra,
              std::size_t stride) override {
        if (stop_.stop_requested()) return false;
        builder_.AddBgraRows(bgra, count, rows, stride);
        if (frame == 0) {
            KeepCorner(y, x0, step, count, rows, bgra, stride);
            if (plane_) plane_->AddBgraRows(y, x0, step, count, rows, bgra, stride);
            if (picture_) picture_->AddBgraRows(y, x0, step, count, rows, bgra, stride);
            if (pixels_) CopyPixels(y, x0, step, count, rows, bgra, stride);
        }
        done_ += std::uint64_t{count} * rows;
        // A few hundred steps are enough for a bar.
        const auto step256 = static_cast<int>(done_ * 256 / std::max<std::uint64_t>(total_, 1));
        if (progress_ && step256 != lastStep_) {
            lastStep_ = step256;
            progress_(static_cast<double>(done_) / static_cast<double>(total_));
        }
        return true;
    }

    bool GoOn() override { return !stop_.stop_requested(); }
    void SizeKnown(std::uint32_t width, std::uint32_t height) override {
        if (header_) header_({width, height, 1});
    }

    const ui::PictureInfo& Info() const { return info_; }
    LuminanceHistogram::Builder& Builder() { return builder_; }
    const ui::BgraImage& Corner() const { return corner_; }
    // What the map needs, or nothing.
    std::optional<LuminancePlaneBuilder>& Plane() { return plane_; }
    std::optional<MapPictureBuilder>& Picture() { return picture_; }
    bool MapTooLarge() const { return mapTooLarge_; }
    std::shared_ptr<DecodedImage>& Pixels() { return pixels_; }
    bool PixelsTooLarge() const { return pixelsTooLarge_; }

private:
    // A plane too large for memory leaves the report without a map, not
    // without its rows.
    void StartMap() {
        const std::uint64_t pixels = std::uint64_t{info_.width} * info_.height;
        if (pixels == 0) return;
        if (pixels > kMostMapPixels) {
            mapTooLarge_ = true;
            return;
        }
        try {
            plane_.emplace(info_.width, info_.height, background_);
            picture_.emplace(info_.width, info_.height, kMapPictureSide, background_);
        } catch (const std::bad_alloc&) {
            plane_.reset();
            picture_.reset();
            mapTooLarge_ = true;
        }
    }

    // Rows that never come stay transparent: the page's colour, as the
    // browser shows a picture cut short.
    void KeepPixels() {
        const std::uint64_t pixels = std::uint64_t{info_.width} * info_.height;
        if (pixels == 0) return;
        if (pixels > kMostKeptPixels) {
            pixelsTooLarge_ = true;
            return;
        }
        try {
            pixels_ = std::make_shared<DecodedImage>();
            pixels_->width = info_.width;
            pixels_->height = info_.height;
            pixels_->bgra.assign(static_cast<std::size_t>(pixels) * 4, 0);
        } catch (const std::bad_alloc&) {
            pixels_.reset();
            pixelsTooLarge_ = true;
        }
    }

    void CopyPixels(std::uint32_t y, std::uint32_t x0, std::uint32_t step, std::size_t count,
                    std::size_t rows, std::span<const std::uint8_t> bgra, std::size_t stride) {
        const std::size_t width = pixels_->width;
        for (std::size_t r = 0; r < rows && y + r < pixels_->height; ++r) {
            std::uint8_t* row = pixels_->bgra.data() + (y + r) * width * 4;
            const std::uint8_t* from = bgra.data() + r * stride;
            if (step == 1 && x0 + count <= width) {
                std::copy_n(from, count * 4, row + std::size_t{x0} * 4);
                continue;
            }
            for (std::size_t i = 0; i < count; ++i) {
                const std::size_t x = x0 + i * step;
                if (x >= width) break;
                std::copy_n(from + i * 4, 4, row + x * 4);
            }
        }
    }

    void KeepCorner(std::uint32_t y, std::uint32_t x0, std::uint32_t step, std::size_t count,
                    std::size_t rows, std::span<const std::uint8_t> bgra, std::size_t stride) {
        for (std::size_t r = 0; r < rows && y + r < corner_.height; ++r) {
            for (std::size_t i = 0; i < count; ++i) {
                const std::size_t x = x0 + i * step;
                if (x >= corner_.width) break;
                std::copy_n(bgra.data() + r * stride + i * 4, 4,
                            corner_.pixels.data() + (y + r) * corner_.stride + x * 4);
            }
        }
    }

    LuminanceHistogram::Builder builder_;
    Rgb background_;
    std::stop_token stop_;
    const CountProgress& progress_;
    const CountHeader& header_;
    bool forMap_;
    std::optional<LuminancePlaneBuilder> plane_;
    std::optional<MapPictureBuilder> picture_;
    bool mapTooLarge_ = false;
    bool forLayout_;
    std::shared_ptr<DecodedImage> pixels_;
    bool pixelsTooLarge_ = false;
    ui::PictureInfo info_;
    ui::BgraImage corner_;
    std::uint64_t total_ = 0;
    std::uint64_t done_ = 0;
    int lastStep_ = -1;
};

COLORREF ColorRef(Rgb colour) {
    return RGB(colour.red, colour.green, colour.blue);
}

}  // namespace

ReportImage ReadReportImage(const std::wstring& path, Rgb background, std::stop_token stop,
                            const CountProgress& progress, bool forMap, const CountHeader& header,
                            bool forLayout) {
    ReportImage report;
    Counting counting(background, stop, progress, forMap, header, forLayout);
    const ui::ImageFailure failure = ui::ReadPicture(path, counting);
    if (failure == ui::ImageFailure::kStopped || stop.stop_requested()) {
        report.stopped = true;
        return report;
    }
    report.problem = ProblemOf(failure);
    if (report.problem) return report;
    if (failure == ui::ImageFailure::kNotShown) {
        // The text stands on the page's own colour.
        report.notShown = true;
        LuminanceHistogram::Builder page(background);
        page.AddOpaque(background, 1);
        report.histogram = page.Finish();
        return report;
    }
    const ui::PictureInfo& info = counting.Info();
    report.width = info.width;
    report.height = info.height;
    report.frames = info.frames;
    report.arrival = info.arrival;
    report.histogram = counting.Builder().Finish();
    report.tile = ui::TileBitmap::FromCorner(counting.Corner(), {kSampleTileSide, kSampleTileSide},
                                             ColorRef(background));
    if (counting.Plane()) report.plane = counting.Plane()->Finish();
    if (counting.Picture()) report.picture = counting.Picture()->Finish();
    report.mapTooLarge = counting.MapTooLarge();
    report.pixels = std::move(counting.Pixels());
    report.pixelsTooLarge = counting.PixelsTooLarge();
    return report;
}

}  // namespace tintframe
