#include "report/report_image.h"

#include "ui/image_file.h"

namespace tintframe {

namespace {

ImageProblem ProblemOf(ui::ImageFailure failure) {
    switch (failure) {
        case ui::ImageFailure::kUnknownFormat: return ImageProblem::kUnknownFormat;
        case ui::ImageFailure::kNotFound: return ImageProblem::kNotFound;
        case ui::ImageFailure::kCannotOpen: return ImageProblem::kCannotOpen;
        case ui::ImageFailure::kNone:
        case ui::ImageFailure::kDamaged: break;
    }
    return ImageProblem::kDamagedFile;
}

}  // namespace

ReportImage ReadReportImage(const std::wstring& path) {
    ReportImage report;
    const ui::ImageFileRead read = ui::ReadImageFile(path);
    if (read.failure != ui::ImageFailure::kNone) {
        report.problem = ProblemOf(read.failure);
        return report;
    }
    const ui::BgraImage& image = read.image;
    report.width = image.fileWidth;
    report.height = image.fileHeight;
    report.countedWidth = image.width;
    report.countedHeight = image.height;
    report.histogram =
        LuminanceHistogram::FromBgra(image.pixels, image.width, image.height, image.stride);
    // Over white, as the histogram counts a transparent pixel and the
    // browser shows it.
    report.tile =
        ui::TileBitmap::FromCorner(image, {kSampleTileSide, kSampleTileSide}, RGB(255, 255, 255));
    return report;
}

}  // namespace tintframe
