#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "legibility/colour/rgb.h"
#include "legibility/editor_text/default_colour_rule.h"
#include "legibility/measure/laid_out_measurer.h"
#include "legibility/measure/laid_out_rows.h"
#include "legibility/measure/page_layout.h"
#include "legibility/measure/report.h"
#include "legibility/measure/row_advice.h"
#include "legibility/page_walk/page_colours.h"
#include "report/image_count.h"
#include "report/map_pane.h"
#include "report/page_reader.h"
#include "report/report_image.h"
#include "ui/buttons.h"
#include "ui/font.h"
#include "ui/form.h"
#include "ui/list_view.h"
#include "ui/progress_bar.h"
#include "ui/splitter.h"
#include "ui/static_controls.h"
#include "ui/timer.h"
#include "ui/tool_tip.h"

namespace tintframe {

// The legibility report, "読みやすさ": how each text colour of the page reads
// over what lies behind it, a row per colour, backing and size of text. A modeless window owned by
// the main window; closing it hides it.
class TFrm_report final : public ui::Form {
public:
    explicit TFrm_report(ui::Form& owner);

    // Components, in the order of the form description.
    ui::Label Lbl_ImageCaption;
    ui::Label Lbl_Image;
    ui::Label Lbl_SizeCaption;
    ui::Label Lbl_Size;
    ui::Label Lbl_DarkestCaption;
    ui::Label Lbl_Darkest;
    ui::Label Lbl_LightestCaption;
    ui::Label Lbl_Lightest;
    ui::Label Lbl_Message;
    ui::ListView List_Rows;
    ui::Button Btn_Copy;
    ui::ProgressBar Prg_Count;
    MapPane Pane_Map;
    // Between the buttons and the map: shares the height between the list and the map.
    ui::Splitter Split_Map;
    ui::CheckBox Chk_Map;
    // ページに印を付ける: the served page outlines each text that does not read.
    ui::CheckBox Chk_Marks;
    ui::Button Btn_UseColour;
    ui::Button Btn_CopyBacking;
    ui::DelayTimer Timer_Map;
    // A count longer than a moment shows the bar, whether or not rows have come.
    ui::DelayTimer Timer_Bar;

    // Runs when the user has closed the window, which is then hidden.
    std::function<void()> OnClosed;
    // Before a row is acted on: the owner brings the rows up to date if the
    // editor's text has changed since they were made.
    std::function<void()> OnWantCurrentRows;
    // Double-click or Enter on a row: the editor's caret to where its
    // colour is first set.
    std::function<void(const TextRun& run)> OnShowPlace;
    // 提案色を使う: every spelling of the row's colour becomes `colour`, or
    // for a colour no HTML sets, a rule that sets it is added at the start;
    // false when the editor's text was left as it was.
    std::function<bool(const TextRun& run, Rgb colour)> OnUseColour;
    // For a row whose colour no HTML sets (the browser's own): the rule
    // that would set `colour` instead, or why none will do.
    std::function<DefaultColourPlan(const TextRun& run, Rgb colour)> OnPlanDefaultColour;
    // The page of the newest text given to ReadPage, on the window's thread.
    std::function<void(PageColours page)> OnPageRead;
    // What the served page is to outline: JSON, [{"index": N, "title": "..."}],
    // "[]" for nothing; after every measurement and every click of the check.
    // `version` is of the served page whose tree the indexes are of (0 for
    // "[]", which suits any).
    std::function<void(const std::string& marksJson, std::uint64_t version)> OnMarks;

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
    // `textHash` is of the editor's text it was read from, which ties it to
    // the browser's layout of the page served for the same text.
    void SetPage(PageColours page, std::size_t textHash = 0);

    // The browser's layout of the page served for the editor's text of
    // `textHash`: the rows are measured again under each text. With no
    // layout, `refusalUtf8` says why the last one sent was refused.
    void SetLayout(std::shared_ptr<const PageLayout> layout, std::size_t textHash,
                   std::string refusalUtf8 = {});
    // ライブ表示 on or off: while on, a still image's pixels are kept for the
    // browser's layouts; off, the layout is dropped.
    void SetLiveView(bool on);
    // What the rows as shown were measured with: the layout's, or nothing
    // when they are the whole image's.
    const std::optional<LaidOutRows>& LaidOut() const { return laidOut_; }
    // True while a measurement under the browser's layout is under way.
    bool MeasuringLayout() const { return measuringLayout_; }
    // The JSON OnMarks was last given.
    std::string MarksJson() const;
    void Chk_MarksClick();
    // What the summary says of the last edit made from the report (the rule
    // added); empty for none. Before SetPage, which shows it.
    void SetEditNote(std::wstring note) { editNote_ = std::move(note); }
    // Why 提案色を使う is greyed, as its tip says; empty when it is not, or
    // when there is nothing to say.
    std::wstring UseColourTip() const { return useColourTip_.Text(); }
    // Where on the window that tip is watched for.
    RECT UseColourTipPlace() const { return useColourTip_.Place(); }
    // Reads the editor's `html` on a thread of its own, superseding any read
    // before, for a text too large to read without holding up the window;
    // OnPageRead gets its page. Closing the window cancels it.
    // `viewport` answers its @media queries: the browser's window when the
    // served page's layout says it, else 1280 x 720.
    void ReadPage(std::string html, ViewportSize viewport = {});
    void CancelPageRead();
    // True from ReadPage till its page is given or the read cancelled.
    bool ReadingPage() const;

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
    void List_RowsColumnClick(int column);
    std::wstring List_RowsCellText(int row, int column) const;
    bool List_RowsDrawCell(ui::Canvas& canvas, int row, int column, const RECT& cell);

    // The map and the suggestions (frm_report_map.cpp).
    // The row the map and the buttons are about: the focused row when it is
    // selected, else the first selected; none when no row is.
    const LegibilityRow* CurrentRow() const;
    // What 下地をコピー puts on the clipboard for a row: its backing as a
    // declaration, "background-color: rgba(0,0,0,0.537);"; empty for none.
    static std::wstring BackingCopyText(const LegibilityRow& row);
    // The share of the height the list and the map have between them that
    // goes to the list, in thousandths; whether the user has dragged it.
    int ListShare() const { return listShare_; }
    void SetListShare(int permille);
    bool ListShareMoved() const { return listShareMoved_; }
    // Whether the image's luminance plane is held, for the map.
    bool HoldsMapImage() const { return image_.plane.has_value(); }
    void Chk_MapClick();
    void Btn_UseColourClick();
    void Btn_CopyBackingClick();
    void List_RowsSelectionChanged();
    void List_RowsOpen(int row);
    void List_RowsHotCell(int row, int column);

protected:
    std::optional<LRESULT> HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    // Without the map, the list takes its room.
    void ControlsPlaced() override;

private:
    // Posted by the count's thread.
    static constexpr UINT kCountProgressMessage = WM_APP + 0x200;
    static constexpr UINT kCountDoneMessage = WM_APP + 0x201;
    // Posted by the page reader's thread.
    static constexpr UINT kPageReadMessage = WM_APP + 0x202;
    static constexpr UINT kCountHeaderMessage = WM_APP + 0x203;
    // Posted by the measurer's thread.
    static constexpr UINT kLaidOutMessage = WM_APP + 0x204;

    void LayOut(HWND owner);
    // The list and the map share the height as listShare_ says.
    void ShareHeight();
    void Split_MapDrag(int by);
    // The rows from the histogram and the colours, in the chosen order.
    void MakeRows();
    // Sorts the rows as shown by the chosen column; stable.
    void SortRowsShown();
    void ShowSummary();
    // The count's messages (report_count.cpp).
    void CountProgress(WPARAM ticket, LPARAM done);
    void CountDone(WPARAM ticket);
    void CountSizeKnown(WPARAM ticket);
    // Starts the count of imagePath_, the bar shown if it takes more than a moment.
    void StartCount(bool forMap);
    // The page reader's message (report_page_read.cpp).
    void PageRead(WPARAM generation);
    // The suggestions of the rows, from advisors made once per image.
    void AdviseShownRows();
    // The chosen row selected again in the new rows; the map and buttons.
    void RowsChanged();
    void ShowMap();
    void UpdateActions();
    // Counts the image again to hold its plane, when the map needs it.
    void KeepMapImage();
    // Lets go of the plane: the map is not shown.
    void DropMapImage();
    // The browser's layout (report_laid_out.cpp): measures again under it
    // where it is of the rows' text and image; else the whole image's rows stand.
    void MeasureUnderLayout();
    void LaidOutReady(WPARAM ticket);
    // The sentence of the summary that says what the rows were measured over.
    std::wstring MeasuredOverText() const;
    void SendMarks();

    std::wstring imagePath_;
    ReportImage image_;
    // Whether image_ is the count of imagePath_.
    bool counted_ = false;
    // The size of the picture being counted, once its header is read.
    std::optional<CountedSize> countingSize_;
    ImageCount count_;
    PageColours page_;
    std::vector<LegibilityRow> rows_;
    // The list column the rows are sorted by; none keeps the runs' order.
    std::optional<int> sortColumn_;
    bool descending_ = false;
    ui::Font sampleFont_;
    // The page's colour the image was counted over.
    Rgb background_{255, 255, 255};
    std::optional<RowAdvisor> advisor_;  // over image_.histogram
    Rgb hatch_{255, 0, 255};
    // The rows selected, by what makes each that row, found again when the
    // rows are made afresh or sorted.
    struct RowKey {
        Rgba colour;
        Backing backing;
        bool large = false;
        friend bool operator==(const RowKey&, const RowKey&) = default;
    };
    static RowKey KeyOf(const LegibilityRow& row);
    std::vector<RowKey> selected_;
    // The plan for the current row of a colour no HTML sets, made once per page read.
    const DefaultColourPlan& PlanFor(const LegibilityRow& row);
    std::optional<std::pair<RowKey, Rgb>> plannedFor_;
    DefaultColourPlan plan_;
    ui::ToolTip useColourTip_;
    std::wstring editNote_;
    std::optional<RowKey> chosen_;  // the current row
    // While the program itself selects rows.
    bool selecting_ = false;
    // As designed: 180 of the 348 pixels of list and map.
    int listShare_ = 517;
    bool listShareMoved_ = false;
    // The suggestion cell the pointer is over.
    int hotRow_ = -1;
    int hotColumn_ = -1;
    std::size_t pageTextHash_ = 0;
    std::shared_ptr<const PageLayout> layout_;
    std::size_t layoutTextHash_ = 0;
    std::string layoutRefusal_;
    bool liveView_ = false;
    std::optional<LaidOutRows> laidOut_;
    bool measuringLayout_ = false;
    std::uint64_t laidOutTicket_ = 0;
    // The image's histogram, shared with the measurer's thread.
    std::shared_ptr<const LuminanceHistogram> wholeShared_;
    // The window size ReadPage's text is read for, width and height in one.
    std::atomic<std::uint64_t> readViewport_{(std::uint64_t{1280} << 32) | 720};
    // Last, so their threads are joined before what they post to goes.
    PageReader pageReader_;
    LaidOutMeasurer measurer_;
};

}  // namespace tintframe
