#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "legibility/colour/rgb.h"
#include "legibility/measure/report.h"
#include "legibility/page_colours.h"
#include "report/image_count.h"
#include "report/report_image.h"
#include "ui/buttons.h"
#include "ui/font.h"
#include "ui/form.h"
#include "ui/list_view.h"
#include "ui/progress_bar.h"
#include "ui/static_controls.h"

namespace tintframe {

// The legibility report, "読みやすさ": how each text colour of the page reads
// over what lies behind it, a row per colour, backing and size of text. A modeless window owned by
// the main window; closing it hides it.
class TFrm_report final : public ui::Form {
public:
    explicit TFrm_report(ui::Form& owner);

    // Components, in the order of the form description.
    ui::Label Label1;
    ui::Label Lbl_Image;
    ui::Label Label2;
    ui::Label Lbl_Size;
    ui::Label Label3;
    ui::Label Lbl_Darkest;
    ui::Label Label4;
    ui::Label Lbl_Lightest;
    ui::Label Lbl_Message;
    ui::ListView ListView1;
    ui::Button Btn_Copy;
    ui::ProgressBar Prg_Count;

    // Runs when the user has closed the window, which is then hidden.
    std::function<void()> OnClosed;

    // Reads the image afresh, for the file may have changed since, counting
    // it on a thread of its own over the page's `background`; the rows come
    // once the count is done.
    void SetImage(const std::wstring& imagePath, Rgb background = {255, 255, 255});
    // True while an image is being counted.
    bool Counting() const { return count_.Running(); }
    // True when the count of the last image was stopped before its end (the
    // window was closed meanwhile): the image is to be set again.
    bool ImageUnfinished() const { return !imagePath_.empty() && !counted_ && !Counting(); }
    // The page's text runs to report on, in order of first appearance, and
    // what it could not read.
    void SetPage(PageColours page);

    // What コピー puts on the clipboard: the table as tab-separated lines,
    // of the given rows only (as shown) if any are given; without rows, the
    // line saying why there are none; empty before any image.
    std::wstring CopyText(const std::vector<int>& shownRows = {}) const;
    // The rows as shown, in the order shown.
    const std::vector<LegibilityRow>& Rows() const { return rows_; }

    void Btn_CopyClick();
    // Ctrl+C: the selected rows with the titles, or the whole table when none is.
    void CopyKey();
    // Esc or the close box: hidden, and the owner told.
    void CloseByUser();
    void ListView1ColumnClick(int column);
    std::wstring ListView1CellText(int row, int column) const;
    bool ListView1DrawCell(ui::Canvas& canvas, int row, int column, const RECT& cell);

protected:
    std::optional<LRESULT> HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    // Posted by the count's thread.
    static constexpr UINT kCountProgressMessage = WM_APP + 0x200;
    static constexpr UINT kCountDoneMessage = WM_APP + 0x201;

    void LayOut(HWND owner);
    // The rows from the histogram and the colours, in the chosen order.
    void MakeRows();
    // Sorts the rows as shown by the chosen column; stable.
    void SortRowsShown();
    void ShowSummary();
    // The count's messages (report_count.cpp).
    void CountProgress(WPARAM ticket, LPARAM done);
    void CountDone(WPARAM ticket);

    std::wstring imagePath_;
    ReportImage image_;
    // Whether image_ is the count of imagePath_.
    bool counted_ = false;
    DWORD countStarted_ = 0;
    ImageCount count_;
    PageColours page_;
    std::vector<LegibilityRow> rows_;
    // The list column the rows are sorted by; none keeps the runs' order.
    std::optional<int> sortColumn_;
    bool descending_ = false;
    ui::Font sampleFont_;
};

}  // namespace tintframe
