// The legibility report's map and suggestions: where the chosen row's colour
// fails over the image, what would make it read, and acting on it.
#include <algorithm>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <utility>

#include "legibility/colour/contrast.h"
#include "legibility/measure/failure_map.h"
#include "legibility/measure/laid_out_map.h"
#include "legibility/measure/map_picture.h"
#include "legibility/measure/report_text.h"
#include "report/frm_report.h"
#include "ui/clipboard.h"
#include "ui/wide_text.h"

namespace tintframe {

namespace {

// The list's columns of the suggestions: after the sample, the report's own.
constexpr int kSuggestedColourColumn = static_cast<int>(ReportColumn::kSuggestedColour) + 1;
constexpr int kSuggestedBackingColumn = static_cast<int>(ReportColumn::kSuggestedBacking) + 1;

// The advice is checked first, so a row not yet advised counts as having no colour. The callers
// here read advice->colour.colour on the strength of this or of ChangesColour.
bool HasColour(const LegibilityRow& row) {
    return row.advice && row.advice->colour.reach != ColourSuggestion::Reach::kNone;
}

// A suggestion that is the row's own colour (large text that already
// reaches 3:1) would rewrite nothing, and the edit would cost the undo.
bool ChangesColour(const LegibilityRow& row) {
    // The suggested colour is opaque, so equal channels are not enough to call it the same:
    // half-transparent black with #000000 suggested still changes, while opaque #000000 with the
    // same suggestion does not.
    return HasColour(row) &&
           !(row.run.colour.Opaque() && row.run.colour.Channels() == row.advice->colour.colour);
}

// Must hold before *row.advice->backing is read: the backing has to apply to this kind of row and
// also to have been found.
bool HasBacking(const LegibilityRow& row) {
    return row.advice && row.advice->backingApplies && row.advice->backing;
}

}  // namespace

// Fills in the advice that the buttons, the hot cells and the map read from rows_. Without a
// histogram the rows keep whatever advice they have, which may be none.
void TFrm_report::AdviseShownRows() {
    if (!image_.histogram) return;
    // Made once per image; what it works out for one page it keeps for the next.
    if (!advisor_) advisor_.emplace(*image_.histogram);
    AdviseRows(*advisor_, rows_);
}

// The pointer is into rows_, so it goes stale as soon as the rows are made again or sorted.
// Callers that go on to run a callback which may do that copy what they need first.
const LegibilityRow* TFrm_report::CurrentRow() const {
    const std::vector<int> selected = List_Rows.SelectedRows();
    if (selected.empty()) return nullptr;
    int row = selected.front();
    const int focused = List_Rows.FocusedRow();
    for (const int s : selected) {
        if (s == focused) row = focused;
    }
    // The list's index is checked against rows_ rather than trusted to match it, since the two are
    // filled separately.
    if (row < 0 || static_cast<std::size_t>(row) >= rows_.size()) return nullptr;
    return &rows_[static_cast<std::size_t>(row)];
}

// A row is known by its colour, its backing and whether its text is large, not by its index, which
// sorting and new rows change.
TFrm_report::RowKey TFrm_report::KeyOf(const LegibilityRow& row) {
    return {row.run.colour, row.run.backing, row.run.large};
}

// Finds the remembered rows again in the new rows_ by key and selects them at their new indexes. A
// key that no longer matches a row selects nothing but stays in selected_ and chosen_, so the row
// is selected again if a later set of rows has it.
void TFrm_report::RowsChanged() {
    std::vector<int> selected;
    int focused = -1;
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        const RowKey key = KeyOf(rows_[i]);
        if (std::find(selected_.begin(), selected_.end(), key) != selected_.end()) {
            selected.push_back(static_cast<int>(i));
        }
        if (chosen_ && key == *chosen_) focused = static_cast<int>(i);
    }
    // Selecting makes the list report changes. Without the flag, List_RowsSelectionChanged would
    // write the list's passing state over selected_ and chosen_, the very keys being restored.
    selecting_ = true;
    List_Rows.SelectRows(selected, focused);
    selecting_ = false;
    // The hot cell is held as an index into the old rows, and would now point at a different row.
    hotRow_ = -1;
    hotColumn_ = -1;
    UpdateActions();
    ShowMap();
}

// Takes the user's selection over into keys, which is what lets RowsChanged restore it later.
void TFrm_report::List_RowsSelectionChanged() {
    if (selecting_) return;
    selected_.clear();
    for (const int row : List_Rows.SelectedRows()) {
        if (row >= 0 && static_cast<std::size_t>(row) < rows_.size()) {
            selected_.push_back(KeyOf(rows_[static_cast<std::size_t>(row)]));
        }
    }
    const LegibilityRow* row = CurrentRow();
    if (row) {
        chosen_ = KeyOf(*row);
    } else {
        chosen_.reset();
    }
    UpdateActions();
    ShowMap();
}

void TFrm_report::List_RowsHotCell(int row, int column) {
    // Only the suggestions' cells change what the map shows.
    if (column != kSuggestedColourColumn && column != kSuggestedBackingColumn) row = column = -1;
    // Moving within one cell, or among cells without suggestions, which all count as -1, must not
    // draw the map again.
    if (row == hotRow_ && column == hotColumn_) return;
    hotRow_ = row;
    hotColumn_ = column;
    ShowMap();
}

// Keeps one plan, for the last row and colour asked about, so that repeated updates do not ask the
// owner again. The row must have advice, and the reference returned is to plan_, which the next
// call for another key overwrites.
const DefaultColourPlan& TFrm_report::PlanFor(const LegibilityRow& row) {
    const std::pair<RowKey, Rgb> key{KeyOf(row), row.advice->colour.colour};
    // An empty plannedFor_ differs from any key, so the first call makes a plan.
    if (plannedFor_ != key) {
        plan_ =
            OnPlanDefaultColour ? OnPlanDefaultColour(row.run, key.second) : DefaultColourPlan{};
        // Recorded after the plan is made: should the callback throw, the old plan is not taken
        // for this row's.
        plannedFor_ = key;
    }
    return plan_;
}

// Decides from the current row which buttons can act. A colour with spellings in the editor needs
// no plan; one without is usable only when PlanFor gives a rule, and otherwise the tip says why.
void TFrm_report::UpdateActions() {
    const LegibilityRow* row = CurrentRow();
    bool useColour = row && ChangesColour(*row);
    std::wstring why;
    // A colour that no spelling in the editor sets (the browser's own) is
    // set by a rule added, where one will do.
    if (useColour && row->run.spellings.empty()) {
        const DefaultColourPlan& plan = PlanFor(*row);
        useColour = plan.rule.has_value();
        why = ui::FromUtf8(plan.whyNotUtf8);
    }
    // Set even when empty, so that the reason given for the row before does not linger.
    useColourTip_.SetText(Handle(), Btn_UseColour.Handle(), why);
    const bool copyBacking = row && HasBacking(*row);
    // A button greyed while it has the focus would leave the window with none.
    const HWND focus = GetFocus();
    // The focus has to move before SetEnabled below greys the button that holds it.
    if ((focus == Btn_UseColour.Handle() && !useColour) ||
        (focus == Btn_CopyBacking.Handle() && !copyBacking)) {
        List_Rows.SetFocus();
    }
    Btn_UseColour.SetEnabled(useColour);
    Btn_CopyBacking.SetEnabled(copyBacking);
}

// Bringing the rows up to date may remake or reorder them, so the index given is good only until
// then. The key is taken first and the row looked up by it afterwards; if the new text no longer
// has such a row, nothing is shown.
void TFrm_report::List_RowsOpen(int row) {
    if (row < 0 || static_cast<std::size_t>(row) >= rows_.size()) return;
    const RowKey key = KeyOf(rows_[static_cast<std::size_t>(row)]);
    // Stored before the owner is asked, so that RowsChanged selects this row again if the rows are
    // remade.
    chosen_ = key;
    selected_ = {key};
    // The places are those of the text the rows were made from.
    if (OnWantCurrentRows) OnWantCurrentRows();
    for (const LegibilityRow& current : rows_) {
        if (KeyOf(current) == key) {
            if (OnShowPlace) OnShowPlace(current.run);
            return;
        }
    }
}

// The rows are brought up to date before CurrentRow is asked, since its pointer would not outlive
// their being remade.
void TFrm_report::Btn_UseColourClick() {
    if (OnWantCurrentRows) OnWantCurrentRows();
    const LegibilityRow* row = CurrentRow();
    if (!row || !ChangesColour(*row) || !OnUseColour) return;
    // Copies, for the edit may replace rows_ while OnUseColour is still running.
    const TextRun run = row->run;
    const Rgb colour = row->advice->colour.colour;
    const RowKey before = KeyOf(*row);
    // The list keeps the focus, so the keys go on from the same row.
    List_Rows.SetFocus();
    if (!OnUseColour(run, colour)) return;
    // The row stays chosen under its new colour.
    const RowKey now{Opaque(colour), run.backing, run.large};
    for (RowKey& key : selected_) {
        if (key == before) key = now;
    }
    if (chosen_ == before) chosen_ = now;
}

std::wstring TFrm_report::BackingCopyText(const LegibilityRow& row) {
    if (!HasBacking(row)) return {};
    return ui::FromUtf8("background-color: " + BackingCss(*row.advice->backing) + ";");
}

void TFrm_report::Btn_CopyBackingClick() {
    const LegibilityRow* row = CurrentRow();
    if (!row) return;
    const std::wstring text = BackingCopyText(*row);
    if (!text.empty()) ui::CopyToClipboard(Handle(), text);
}

// Unticking frees the pixels before the controls are placed again. On ticking, ShowMap finds them
// gone and has the image read again.
void TFrm_report::Chk_MapClick() {
    if (!Chk_Map.Checked()) DropMapImage();
    PlaceControls();
    ShowMap();
}

namespace {

// A control's rectangle in the form's client coordinates, which are what SetWindowPos takes for a
// child window. The RECT is mapped as its two corner points.
RECT PlaceIn(HWND form, const ui::Control& control) {
    RECT rect{};
    GetWindowRect(control.Handle(), &rect);
    MapWindowPoints(nullptr, form, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

}  // namespace

// Leaves listShareMoved_ as it is: only a drag counts as the user's own choice.
void TFrm_report::SetListShare(int permille) {
    listShare_ = std::clamp(permille, 0, 1000);
    PlaceControls();
}

// Turns the drag into a share of the height, so that it holds at other window sizes. The start is
// where the controls stand now, so a drag past the limits of ShareHeight does not build up.
void TFrm_report::Split_MapDrag(int by) {
    const RECT list = PlaceIn(Handle(), List_Rows);
    const RECT pane = PlaceIn(Handle(), Pane_Map);
    const int between = static_cast<int>(pane.top - list.bottom);
    // The height of list and map together, without the buttons and splitter between them, which
    // keep theirs.
    const int total = static_cast<int>(pane.bottom - list.top) - between;
    if (total <= 0) return;
    const int height = static_cast<int>(list.bottom - list.top) + by;
    // Rounded to the nearest thousandth. As designed, 180 of 348 pixels with a drag of 20 gives
    // (200000 + 174) / 348 = 575, which ShareHeight turns back into (348 * 575 + 500) / 1000 = 200
    // pixels.
    listShare_ = std::clamp((height * 1000 + total / 2) / total, 0, 1000);
    listShareMoved_ = true;
    ShareHeight();
    useColourTip_.Follow();
}

// Moves the border between list and map without changing the outer edges of the two: the list's
// top and the map's bottom stay, and what lies between moves as a block. It works from the present
// positions, so running it again with nothing changed does nothing.
void TFrm_report::ShareHeight() {
    const RECT list = PlaceIn(Handle(), List_Rows);
    const RECT pane = PlaceIn(Handle(), Pane_Map);
    const int between = static_cast<int>(pane.top - list.bottom);
    const int total = static_cast<int>(pane.bottom - list.top) - between;
    if (total <= 0) return;
    // The list never under five rows, nor the map under a strip, where the
    // window is tall enough for both.
    const int leastList = std::min(List_Rows.HeightForRows(5), total);
    // Limited to what the list's minimum leaves, which keeps the lower bound of the clamp below
    // from passing the upper one; std::clamp requires that. In a short window the list's rows win
    // over the map.
    const int leastMap = std::min(ui::ScaleLength(24, TextHeight()), total - leastList);
    const int wanted = (total * listShare_ + 500) / 1000;
    const int height = std::clamp(wanted, leastList, total - leastMap);
    // How far the list's bottom edge moves, downwards when positive. A list going from 180 to 200
    // pixels gives 20, and a map of 168 pixels then starts 20 lower and is 148 high.
    const int shift = static_cast<int>(list.top) + height - static_cast<int>(list.bottom);
    if (shift == 0) return;
    for (const ui::Control* control : std::initializer_list<const ui::Control*>{
             &Btn_UseColour, &Btn_CopyBacking, &Chk_Map, &Chk_Marks, &Split_Map}) {
        const RECT at = PlaceIn(Handle(), *control);
        SetWindowPos(control->Handle(), nullptr, at.left, at.top + shift, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    SetWindowPos(List_Rows.Handle(), nullptr, 0, 0, list.right - list.left, height,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    SetWindowPos(Pane_Map.Handle(), nullptr, pane.left, pane.top + shift, pane.right - pane.left,
                 pane.bottom - pane.top - shift, SWP_NOZORDER | SWP_NOACTIVATE);
}

// With the map shown, its share is applied to the positions just given; without it, the list and
// the buttons take over the map's room.
void TFrm_report::ControlsPlaced() {
    const bool shown = Chk_Map.Checked();
    ShowWindow(Pane_Map.Handle(), shown ? SW_SHOWNA : SW_HIDE);
    ShowWindow(Split_Map.Handle(), shown ? SW_SHOWNA : SW_HIDE);
    // The button's tip follows where it goes.
    if (shown) {
        ShareHeight();
        return useColourTip_.Follow();
    }
    // The list grows down to where the map ended, the buttons under it.
    const auto placeOf = [this](const ui::Control& control) { return PlaceIn(Handle(), control); };
    const RECT list = placeOf(List_Rows);
    const RECT pane = placeOf(Pane_Map);
    // Brings the bottom of the buttons to the bottom of the hidden map, whose window still has its
    // place. As designed that is 464 - 290 = 174, so the list grows from 180 to 354 pixels and the
    // gap under it stays the same.
    const int shift =
        static_cast<int>(pane.bottom) - static_cast<int>(placeOf(Btn_UseColour).bottom);
    for (const ui::Control* control : std::initializer_list<const ui::Control*>{
             &Btn_UseColour, &Btn_CopyBacking, &Chk_Map, &Chk_Marks}) {
        const RECT at = placeOf(*control);
        SetWindowPos(control->Handle(), nullptr, at.left, at.top + shift, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    SetWindowPos(List_Rows.Handle(), nullptr, 0, 0, list.right - list.left,
                 list.bottom - list.top + shift, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    useColourTip_.Follow();
}

void TFrm_report::KeepMapImage() {
    // ShowMap comes here on every selection change while the pixels are missing, so a count under
    // way must not be started over.
    if (Counting() || imagePath_.empty() || !image_.histogram || image_.plane) return;
    // The rows stay while the image is read again for its plane.
    StartCount(true);
}

// The histogram stays, so the rows and their advice go on without the map.
void TFrm_report::DropMapImage() {
    image_.plane.reset();
    image_.picture.reset();
}

// Draws the map for the row under the pointer when it is on a suggestion, else for the current
// row, or says why there is none. The checks run from the whole image down to the single row, so
// the first that applies gives the text.
void TFrm_report::ShowMap() {
    const auto say = [this](std::string_view text) { Pane_Map.ShowText(ui::FromUtf8(text)); };
    if (!Chk_Map.Checked()) return say("");
    if (!image_.histogram) return say("");
    if (image_.notShown) return say("ブラウザはこの形式を背景に表示しないため、地図はありません。");
    if (image_.mapTooLarge) {
        return say("画像が大きすぎるため、地図は作りません（134,217,728 画素まで）。");
    }
    if (!image_.plane || !image_.picture) {
        KeepMapImage();
        return say("地図のために画像を読み直しています…");
    }
    const bool pointed = hotRow_ >= 0 && static_cast<std::size_t>(hotRow_) < rows_.size();
    const LegibilityRow* row = pointed ? &rows_[static_cast<std::size_t>(hotRow_)] : CurrentRow();
    if (!row) return say("行を選ぶと、その色が読めない所を画像の上に示します。");
    const TextRun& run = row->run;
    if (run.backing.kind == Backing::Kind::kUnmeasured) {
        return say("要素の背景画像の上の文字は測れないため、地図はありません。");
    }
    if (run.backing.kind == Backing::Kind::kOpaque) {
        return say("不透明な背景色 " + HexText(run.backing.colour.Channels()) +
                   " の上の文字です。画像は見えないため地図はなく、比はその色に対する " +
                   RatioText(row->lowestRatio) + ":1 だけです。");
    }

    // What the map is to test: the row as it is, unless the pointer is on a suggestion, which then
    // replaces either the colour or the backing while the other stays.
    Rgba text = run.colour;
    std::optional<Rgba> backing;
    if (run.backing.kind == Backing::Kind::kTranslucentOverImage) backing = run.backing.colour;
    std::string caption = ColourText(run.colour) + " の文字";
    if (backing) caption += "（半透明の背景 " + ColourText(*backing) + " の上）";
    if (pointed && hotColumn_ == kSuggestedColourColumn && HasColour(*row)) {
        text = Opaque(row->advice->colour.colour);
        caption = "提案色 " + HexText(text.Channels()) + " にした場合";
    } else if (pointed && hotColumn_ == kSuggestedBackingColumn && HasBacking(*row)) {
        // The backing takes the place of the one the text has.
        backing = *row->advice->backing;
        caption += "に下地 " + BackingCss(*backing) + " を敷いた場合";
    }
    if (run.large) caption += "、大きな文字（基準 3:1）";
    if (image_.frames > 1) caption += "、最初のフレーム";

    const ui::Size room = Pane_Map.PictureRoom();
    if (room.width <= 0 || room.height <= 0) return say("");
    const LuminancePlane& plane = *image_.plane;
    // Measured where the browser laid the row's texts out: the page as it
    // lays it out, the boxes outlined, and what fails under them alone.
    if (laidOut_ && laidOut_->map && layout_ && row->order < laidOut_->boxes.size() &&
        !laidOut_->boxes[row->order].empty() && layout_->documentWidth >= 1 &&
        layout_->documentHeight >= 1) {
        const PictureSize size =
            FitInside(static_cast<std::size_t>(layout_->documentWidth),
                      static_cast<std::size_t>(layout_->documentHeight),
                      static_cast<std::size_t>(room.width), static_cast<std::size_t>(room.height));
        const ReadingByKey reading(text, *image_.histogram, backing);
        try {
            MapPicture picture =
                LaidOutMap({*image_.picture, plane, *laidOut_->map, background_,
                            layout_->documentWidth, layout_->documentHeight},
                           reading, laidOut_->boxes[row->order], backing, size, hatch_);
            // Added after LaidOutMap has succeeded, so that when it throws, the map of the image
            // alone does not carry this caption.
            caption += "、ブラウザの配置（文字の箱を囲んでいます）";
            return Pane_Map.ShowMap(std::move(picture), ui::FromUtf8(caption), hatch_);
        } catch (const std::invalid_argument&) {
            // Not the image the layout was measured over: the image alone.
        }
    }
    const PictureSize size =
        FitInside(plane.width, plane.height, static_cast<std::size_t>(room.width),
                  static_cast<std::size_t>(room.height));
    const ReadingByKey reading(text, *image_.histogram, backing);
    // One reading per pixel of the reduced picture, so it must be made at the same size as the
    // picture it is marked on.
    const std::vector<PixelReading> map = FailureMap(plane, reading, size.width, size.height);
    MapPicture picture = Resampled(*image_.picture, size);
    // Laid on before the failures are marked, or the backing would veil the hatching as well.
    if (backing) LayOver(picture, *backing);
    MarkFailures(picture, map, hatch_);
    Pane_Map.ShowMap(std::move(picture), ui::FromUtf8(caption), hatch_);
}

}  // namespace tintframe
