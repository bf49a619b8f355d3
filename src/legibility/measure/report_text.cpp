#include "legibility/measure/report_text.h"

#include <array>
#include <cmath>

namespace tintframe {
namespace {

constexpr std::array<ReportColumn, 6> kColumns = {
    ReportColumn::kColour,    ReportColumn::kLowestRatio, ReportColumn::kHighestRatio,
    ReportColumn::kShareAt45, ReportColumn::kShareAt3,    ReportColumn::kVerdict};

// A count of hundredths or tenths as "whole.fraction", by hand: no stream or
// printf whose decimal point follows the locale.
std::string Fixed(std::uint64_t scaled, int decimals) {
    std::uint64_t unit = 1;
    for (int i = 0; i < decimals; ++i) unit *= 10;
    std::string fraction = std::to_string(scaled % unit);
    fraction.insert(0, static_cast<std::size_t>(decimals) - fraction.size(), '0');
    return std::to_string(scaled / unit) + "." + fraction;
}

}  // namespace

std::string RatioText(double ratio) {
    // For the doubles just under 4.5 and 3 the product stays under 450 and
    // 300, so the text agrees with the verdict at both thresholds.
    return Fixed(static_cast<std::uint64_t>(std::floor(ratio * 100)), 2);
}

std::string ShareText(std::uint32_t part, std::uint32_t whole) {
    if (whole == 0) return "0.0";
    return Fixed(std::uint64_t{part} * 1000 / whole, 1);
}

std::string_view VerdictUtf8(Verdict verdict) {
    switch (verdict) {
        case Verdict::kReadable: return "読める";
        case Verdict::kLargeTextOnly: return "大きな文字なら";
        case Verdict::kPartly: return "部分的";
        case Verdict::kUnreadable: return "読めない";
    }
    return "";
}

std::string_view ColumnTitleUtf8(ReportColumn column) {
    switch (column) {
        case ReportColumn::kColour: return "色";
        case ReportColumn::kLowestRatio: return "最低コントラスト比";
        case ReportColumn::kHighestRatio: return "最高コントラスト比";
        case ReportColumn::kShareAt45: return "4.5:1以上の割合(%)";
        case ReportColumn::kShareAt3: return "3:1以上の割合(%)";
        case ReportColumn::kVerdict: return "判定";
    }
    return "";
}

std::string CellUtf8(const LegibilityRow& row, ReportColumn column) {
    switch (column) {
        case ReportColumn::kColour: return HexText(row.colour);
        case ReportColumn::kLowestRatio: return RatioText(row.lowestRatio);
        case ReportColumn::kHighestRatio: return RatioText(row.highestRatio);
        case ReportColumn::kShareAt45: return ShareText(row.pixelsAt45, row.pixelCount);
        case ReportColumn::kShareAt3: return ShareText(row.pixelsAt3, row.pixelCount);
        case ReportColumn::kVerdict: return std::string(VerdictUtf8(row.verdict));
    }
    return "";
}

std::string ReportTsvUtf8(std::span<const LegibilityRow> rows) {
    std::string text;
    const auto line = [&](auto cell) {
        for (std::size_t i = 0; i < kColumns.size(); ++i) {
            if (i > 0) text += '\t';
            text += cell(kColumns[i]);
        }
        text += "\r\n";
    };
    line([](ReportColumn column) { return std::string(ColumnTitleUtf8(column)); });
    for (const LegibilityRow& row : rows) {
        line([&](ReportColumn column) { return CellUtf8(row, column); });
    }
    return text;
}

std::string_view UnreadableImageUtf8(ImageProblem problem) {
    switch (problem) {
        case ImageProblem::kUnknownFormat: return "この画像は読めません。対応していない形式です。";
        case ImageProblem::kDamagedFile: return "この画像は読めません。ファイルが壊れています。";
        case ImageProblem::kNotFound: return "この画像は読めません。ファイルが見つかりません。";
        case ImageProblem::kCannotOpen:
            return "この画像は読めません。開く権限がないか、ほかのプログラムが使用中です。";
        case ImageProblem::kNoCodec:
            return "この画像は測れません。ブラウザは表示しますが、このシステムにはこの形式を読む"
                   "コーデックがありません。";
        case ImageProblem::kNotRasterised:
            return "SVG画像は測りません。ブラウザは表示しますが、このプログラムはSVGを描画しません"
                   "。";
        case ImageProblem::kTooManyPixels:
            return "この画像は測れません。全フレームの画素数が4,294,967,295を超えます。";
    }
    return "";
}

std::string_view NotShownFormatUtf8() {
    return "ブラウザはこの形式を背景に表示しません。文字はページの背景色の上に出るので、その色に"
           "対して測っています。";
}

std::string_view CountingUtf8() {
    return "画像の画素を数えています…";
}

}  // namespace tintframe
