#pragma once

#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ui/canvas.h"
#include "ui/control.h"
#include "ui/unique_handle.h"

namespace tintframe::ui {

struct ImageListTraits {
    static HIMAGELIST Empty() { return nullptr; }
    static bool Release(HIMAGELIST list) { return ImageList_Destroy(list) != FALSE; }
};
using ImageListHandle = UniqueHandle<ImageListTraits>;

// One column of a list view as a form description has it: its title
// (UTF-8), its width on a 96-dpi screen, which side its cells keep to, and
// the texts (UTF-8) among which the widest its cells show is, whatever the
// font. The column is made wider than designed where its title or the
// widest of those texts would not fit in the list's font; the column that
// shows the sort arrow is widened for it then. The texts must outlive
// SetColumns.
struct ListColumn {
    enum class Align { kLeft, kRight };
    ListColumn(std::string_view title, int width, Align align = Align::kLeft,
               std::span<const std::string> widest = {})
        : title(title), width(width), align(align), widest(widest) {}

    std::string_view title;
    int width = 0;
    Align align = Align::kLeft;
    std::span<const std::string> widest;
};

// The system's list view in its table shape: a header of column titles and
// rows of cells, any number of them selected, each whole row highlighted. It
// holds no copy of the rows: the cells' text comes from CellText when they
// show, so a form keeps its rows in one place and sets only their count.
class ListView final : public Control {
public:
    ListView() = default;
    ~ListView();

    enum class SortMark { kNone, kAscending, kDescending };

    // The text of a cell; for cells a form draws itself, what a screen reader says.
    std::function<std::wstring(int row, int column)> CellText;
    // A click on a column's title.
    std::function<void(int column)> OnColumnClick;
    // Draws a cell itself into `cell` and returns true, or returns false to
    // leave it to the list.
    std::function<bool(Canvas& canvas, int row, int column, const RECT& cell)> OnDrawCell;
    // The selection, or the row with the focus, changed.
    std::function<void()> OnSelectionChanged;
    // A double click on a row, or Enter with a row focused.
    std::function<void(int row)> OnOpen;
    // The pointer moved onto another cell: its row and column, or -1 and -1
    // when it is over no cell or has left the list.
    std::function<void(int row, int column)> OnHotCell;

    void SetColumns(std::span<const ListColumn> columns);
    int ColumnCount() const;
    // The width of every column together.
    int ColumnsWidth() const;
    void SetRowCount(int rows);
    int RowCount() const;
    // The selected rows, top to bottom.
    std::vector<int> SelectedRows() const;
    // The row with the focus, or -1.
    int FocusedRow() const;
    // Selects exactly `rows` and gives `focused` the focus, scrolled into
    // view (-1: no row has it). Tells OnSelectionChanged as a click does.
    void SelectRows(std::span<const int> rows, int focused);
    // The height the list takes to show the header and `rows` whole rows,
    // a sideways scroll bar below them and its edge.
    int HeightForRows(int rows) const;
    // Shows the cells afresh, for rows whose content changed.
    void Refresh();
    // The arrow in a column's title: at most one column shows one, widened
    // where its title and the arrow would not fit.
    void SetSortMark(int column, SortMark mark);
    // Rows at least this tall on a 96-dpi screen, scaled as the form is.
    void SetRowHeight(int designed);

protected:
    const wchar_t* ClassName() const override;
    DWORD Style() const override;
    DWORD ExStyle() const override { return WS_EX_CLIENTEDGE; }
    void Created() override;
    std::optional<LRESULT> Notify(NMHDR& header) override;

private:
    // Where the list's own window procedure is passed the pointer and the
    // Enter key first.
    static LRESULT CALLBACK Subclassed(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                       UINT_PTR id, DWORD_PTR self);
    LRESULT BeforeList(UINT message, WPARAM wParam, LPARAM lParam);
    void PointerAt(int x, int y);
    void SetHotCell(int row, int column);

    LRESULT CustomDraw(NMHDR& header);
    RECT CellRect(int row, int column) const;
    // The height of a line of text in the list's font.
    int FontTextHeight() const;
    // How wide a column must be to show `title` in the header (with the
    // sort arrow, if `arrow`) and each of `widest` in its cells, in the
    // list's font.
    int FittingWidth(const std::wstring& title, std::span<const std::string> widest,
                     bool arrow) const;

    int rowHeight_ = 0;
    int hotRow_ = -1;
    int hotColumn_ = -1;
    bool trackingLeave_ = false;

    // Only there to give the rows their height; never drawn. The list
    // shares it, so we free it, after the list has let go of it.
    ImageListHandle rowHeightImages_;
};

}  // namespace tintframe::ui
