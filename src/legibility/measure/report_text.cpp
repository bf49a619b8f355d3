#include "legibility/measure/report_text.h"

#include <array>
#include <cmath>

namespace tintframe {
namespace {

constexpr std::array<ReportColumn, 11> kColumns = {
    ReportColumn::kColour,          ReportColumn::kLowestRatio,
    ReportColumn::kHighestRatio,    ReportColumn::kShareAt45,
    ReportColumn::kShareAt3,        ReportColumn::kVerdict,
    ReportColumn::kBacking,         ReportColumn::kSize,
    ReportColumn::kPlace,           ReportColumn::kSuggestedColour,
    ReportColumn::kSuggestedBacking};

// What stands in a number's cell of a row measured against nothing.
constexpr std::string_view kNoNumber = "-";

std::string HexDigits(std::uint8_t value) {
    constexpr char kDigits[] = "0123456789ABCDEF";
    return {kDigits[value >> 4], kDigits[value & 15]};
}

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
        case Verdict::kUnmeasured: return "測れない（要素の背景画像）";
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
        case ReportColumn::kBacking: return "背景";
        case ReportColumn::kSize: return "大きさ";
        case ReportColumn::kPlace: return "箇所";
        case ReportColumn::kSuggestedColour: return "提案色";
        case ReportColumn::kSuggestedBacking: return "下地";
    }
    return "";
}

std::string ColourText(Rgba colour) {
    std::string text = HexText(colour.Channels());
    if (!colour.Opaque()) text += HexDigits(colour.alpha);
    return text;
}

std::string BackingUtf8(const Backing& backing) {
    switch (backing.kind) {
        case Backing::Kind::kImage: return "画像";
        case Backing::Kind::kTranslucentOverImage: return "画像+半透明";
        case Backing::Kind::kOpaque: return HexText(backing.colour.Channels());
        case Backing::Kind::kUnmeasured: return "測定なし";
    }
    return "";
}

std::string CellUtf8(const LegibilityRow& row, ReportColumn column) {
    const bool number =
        column == ReportColumn::kLowestRatio || column == ReportColumn::kHighestRatio ||
        column == ReportColumn::kShareAt45 || column == ReportColumn::kShareAt3 ||
        column == ReportColumn::kSuggestedColour || column == ReportColumn::kSuggestedBacking;
    if (number && !row.Measured()) return std::string(kNoNumber);
    switch (column) {
        case ReportColumn::kColour: return ColourText(row.run.colour);
        case ReportColumn::kLowestRatio: return RatioText(row.lowestRatio);
        case ReportColumn::kHighestRatio: return RatioText(row.highestRatio);
        case ReportColumn::kShareAt45: return ShareText(row.pixelsAt45, row.pixelCount);
        case ReportColumn::kShareAt3: return ShareText(row.pixelsAt3, row.pixelCount);
        case ReportColumn::kVerdict: return std::string(VerdictUtf8(row.verdict));
        case ReportColumn::kBacking: return BackingUtf8(row.run.backing);
        case ReportColumn::kSize: return row.run.large ? "大きな文字" : "本文";
        case ReportColumn::kPlace:
            if (row.run.line == 0) return "";
            return std::to_string(row.run.line) + ":" + std::to_string(row.run.column);
        case ReportColumn::kSuggestedColour:
            return row.advice ? SuggestedColourUtf8(row.advice->colour) : "";
        case ReportColumn::kSuggestedBacking:
            if (!row.advice) return "";
            if (!row.advice->backingApplies) return std::string(kNoNumber);
            return SuggestedBackingUtf8(row.advice->backing);
    }
    return "";
}

std::vector<std::string> WidestCellsUtf8(ReportColumn column) {
    // Each form as a pattern: 'h' stands for a hexadecimal digit, 'd' for a
    // decimal one, each the same digit throughout one text.
    std::vector<std::string_view> forms;
    switch (column) {
        case ReportColumn::kColour: forms = {"#hhhhhh", "#hhhhhhhh"}; break;
        case ReportColumn::kLowestRatio:
        case ReportColumn::kHighestRatio: forms = {"d.dd", "1d.dd", "2d.dd", "-"}; break;
        case ReportColumn::kShareAt45:
        case ReportColumn::kShareAt3: forms = {"d.d", "dd.d", "100.0", "-"}; break;
        case ReportColumn::kVerdict:
            for (const Verdict verdict :
                 {Verdict::kReadable, Verdict::kLargeTextOnly, Verdict::kPartly,
                  Verdict::kUnreadable, Verdict::kUnmeasured}) {
                forms.push_back(VerdictUtf8(verdict));
            }
            break;
        case ReportColumn::kBacking: forms = {"画像", "画像+半透明", "#hhhhhh", "測定なし"}; break;
        case ReportColumn::kSize: forms = {"大きな文字", "本文"}; break;
        case ReportColumn::kPlace: forms = {"ddddd:dddd"}; break;
        case ReportColumn::kSuggestedColour:
            forms = {"#hhhhhh", "#hhhhhh (大きな文字なら)", "なし", "-"};
            break;
        case ReportColumn::kSuggestedBacking:
            forms = {"rgba(0,0,0,0.ddd)",
                     "rgba(255,255,255,0.ddd)",
                     "rgba(0,0,0,1)",
                     "rgba(255,255,255,1)",
                     "なし",
                     "-"};
            break;
    }
    constexpr std::string_view kHex = "0123456789ABCDEF";
    std::vector<std::string> texts;
    for (const std::string_view form : forms) {
        const bool hex = form.find('h') != std::string_view::npos;
        const bool decimal = form.find('d') != std::string_view::npos;
        if (!hex && !decimal) {
            texts.emplace_back(form);
            continue;
        }
        for (const char digit : kHex.substr(0, hex ? 16 : 10)) {
            std::string text(form);
            for (char& c : text) {
                if (c == (hex ? 'h' : 'd')) c = digit;
            }
            texts.push_back(std::move(text));
        }
    }
    return texts;
}

std::string SuggestedColourUtf8(const ColourSuggestion& suggestion) {
    switch (suggestion.reach) {
        case ColourSuggestion::Reach::kNormalText: return HexText(suggestion.colour);
        case ColourSuggestion::Reach::kLargeText:
            return HexText(suggestion.colour) + " (大きな文字なら)";
        case ColourSuggestion::Reach::kNone: break;
    }
    return "なし";
}

std::string SuggestedBackingUtf8(const std::optional<Rgba>& backing) {
    return backing ? BackingCss(*backing) : "なし";
}

std::string UnreadUtf8(std::span<const Unread> unread) {
    std::string text;
    for (const Unread what : unread) {
        text += text.empty() ? "読めないため数に入っていないもの: " : "、";
        switch (what) {
            case Unread::kImportedStyleSheet: text += "@import のスタイルシート"; break;
            case Unread::kLinkedStyleSheet: text += "<link> のスタイルシート"; break;
            case Unread::kScript: text += "スクリプト"; break;
        }
    }
    return text;
}

std::string MediaAnsweredUtf8(const ViewportSize& viewport) {
    return "@media は幅 " + std::to_string(viewport.width) + "、高さ " +
           std::to_string(viewport.height) + " の画面として判断しています";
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
        case ImageProblem::kEmptyFile:
            return "この画像は読めません。ファイルが空です（0 バイト）。";
        case ImageProblem::kCutFile:
            return "この画像は読めません。ファイルが途中で切れています（ダウンロードの途中など）。";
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

std::string_view WholeImageMeasuredUtf8() {
    return "画像全体で測定（ライブ表示では、文字の後ろの画素だけで測ります）";
}

std::string_view CutImageUtf8(bool coarse) {
    if (coarse) {
        return "ファイルが途中までしかありません（ダウンロードの途中など）。ブラウザと同じく、"
               "届いた分から粗く描いた画像全体を数えています。";
    }
    return "ファイルが途中までしかありません（ダウンロードの途中など）。ブラウザと同じく、"
           "届いた所までの行を数え、その下はページの背景色として数えています。";
}

std::string_view CountingUtf8() {
    return "画像の画素を数えています…";
}

}  // namespace tintframe
