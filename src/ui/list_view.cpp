#include "ui/list_view.h"

#include <algorithm>
#include <stdexcept>

#include "ui/device_context.h"
#include "ui/form.h"
#include "ui/wide_text.h"

namespace tintframe::ui {

namespace {

// The list view is loaded with the first one made, not at the program's start.
bool LoadListViewClass() {
    INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_LISTVIEW_CLASSES};
    return InitCommonControlsEx(&controls) != FALSE;
}

}  // namespace

ListView::~ListView() {
    if (rowHeightImages_.Valid() && hwnd_ && IsWindow(hwnd_)) {
        SendMessageW(hwnd_, LVM_SETIMAGELIST, LVSIL_SMALL, 0);
    }
}

const wchar_t* ListView::ClassName() const {
    static const bool loaded = LoadListViewClass();
    if (!loaded) throw std::runtime_error("InitCommonControlsEx failed for the list view");
    return WC_LISTVIEWW;
}

DWORD ListView::Style() const {
    return LVS_REPORT | LVS_OWNERDATA | LVS_SHOWSELALWAYS | LVS_SHAREIMAGELISTS | WS_TABSTOP;
}

void ListView::Created() {
    const DWORD extended = LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES | LVS_EX_DOUBLEBUFFER;
    SendMessageW(hwnd_, LVM_SETEXTENDEDLISTVIEWSTYLE, extended, extended);
}

void ListView::SetColumns(std::span<const ListColumn> columns) {
    while (SendMessageW(hwnd_, LVM_DELETECOLUMN, 0, 0)) {
    }
    const int textHeight = Parent().TextHeight();
    int index = 0;
    for (const ListColumn& column : columns) {
        std::wstring title = FromUtf8(column.title);
        LVCOLUMNW item{};
        item.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
        item.fmt = column.align == ListColumn::Align::kRight ? LVCFMT_RIGHT : LVCFMT_LEFT;
        item.cx = std::max(ScaleLength(column.width, textHeight),
                           FittingWidth(title, FromUtf8(column.widest)));
        item.pszText = title.data();
        item.iSubItem = index;
        SendMessageW(hwnd_, LVM_INSERTCOLUMNW, index, reinterpret_cast<LPARAM>(&item));
        ++index;
    }
}

int ListView::ColumnCount() const {
    const auto header = reinterpret_cast<HWND>(SendMessageW(hwnd_, LVM_GETHEADER, 0, 0));
    return header ? static_cast<int>(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0)) : 0;
}

void ListView::SetRowCount(int rows) {
    SendMessageW(hwnd_, LVM_SETITEMCOUNT, rows, LVSICF_NOSCROLL);
    Refresh();
}

int ListView::RowCount() const {
    return static_cast<int>(SendMessageW(hwnd_, LVM_GETITEMCOUNT, 0, 0));
}

std::vector<int> ListView::SelectedRows() const {
    std::vector<int> rows;
    for (int row = -1;
         (row = static_cast<int>(SendMessageW(hwnd_, LVM_GETNEXTITEM, row, LVNI_SELECTED))) >= 0;) {
        rows.push_back(row);
    }
    return rows;
}

int ListView::HeightForRows(int rows) const {
    const auto header = reinterpret_cast<HWND>(SendMessageW(hwnd_, LVM_GETHEADER, 0, 0));
    RECT headerRect{};
    if (header) GetWindowRect(header, &headerRect);
    // A row is as tall as the taller of its text and its (empty) icon, and a
    // grid line; two pixels more are kept for the list's own padding.
    const int row = std::max(rowHeight_, FontTextHeight()) + 3;
    return headerRect.bottom - headerRect.top + rows * row + GetSystemMetrics(SM_CYHSCROLL) +
           2 * GetSystemMetrics(SM_CYEDGE);
}

void ListView::Refresh() {
    InvalidateRect(hwnd_, nullptr, FALSE);
}

void ListView::SetSortMark(int column, SortMark mark) {
    const auto header = reinterpret_cast<HWND>(SendMessageW(hwnd_, LVM_GETHEADER, 0, 0));
    if (!header) return;
    const int count = static_cast<int>(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        HDITEMW item{};
        item.mask = HDI_FORMAT;
        SendMessageW(header, HDM_GETITEMW, i, reinterpret_cast<LPARAM>(&item));
        item.fmt &= ~(HDF_SORTUP | HDF_SORTDOWN);
        if (i == column && mark == SortMark::kAscending) item.fmt |= HDF_SORTUP;
        if (i == column && mark == SortMark::kDescending) item.fmt |= HDF_SORTDOWN;
        SendMessageW(header, HDM_SETITEMW, i, reinterpret_cast<LPARAM>(&item));
    }
}

void ListView::SetRowHeight(int designed) {
    // A list's rows are as tall as its small icons, if those are taller than
    // its text: an empty image list one pixel wide does it.
    ImageListHandle list(
        ImageList_Create(1, ScaleLength(designed, Parent().TextHeight()), ILC_COLOR32, 1, 0));
    if (!list.Valid()) return;
    SendMessageW(hwnd_, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(list.Get()));
    rowHeightImages_ = std::move(list);
    rowHeight_ = ScaleLength(designed, Parent().TextHeight());
}

std::optional<LRESULT> ListView::Notify(NMHDR& header) {
    switch (header.code) {
        case LVN_GETDISPINFOW: {
            LVITEMW& item = reinterpret_cast<NMLVDISPINFOW&>(header).item;
            if ((item.mask & LVIF_TEXT) && item.pszText && item.cchTextMax > 0) {
                const std::wstring text = CellText ? CellText(item.iItem, item.iSubItem) : L"";
                const std::size_t length =
                    std::min(text.size(), static_cast<std::size_t>(item.cchTextMax - 1));
                text.copy(item.pszText, length);
                item.pszText[length] = L'\0';
            }
            return 0;
        }
        case LVN_COLUMNCLICK:
            if (OnColumnClick) OnColumnClick(reinterpret_cast<NMLISTVIEW&>(header).iSubItem);
            return 0;
        case NM_CUSTOMDRAW: return CustomDraw(header);
        // Typing a row's first letters finds nothing: the rows are not ours to search.
        case LVN_ODFINDITEMW: return -1;
        default: return std::nullopt;
    }
}

LRESULT ListView::CustomDraw(NMHDR& header) {
    auto& draw = reinterpret_cast<NMLVCUSTOMDRAW&>(header);
    switch (draw.nmcd.dwDrawStage) {
        case CDDS_PREPAINT: return OnDrawCell ? CDRF_NOTIFYITEMDRAW : CDRF_DODEFAULT;
        case CDDS_ITEMPREPAINT: return CDRF_NOTIFYSUBITEMDRAW;
        case CDDS_ITEMPREPAINT | CDDS_SUBITEM: {
            const int row = static_cast<int>(draw.nmcd.dwItemSpec);
            const RECT cell = CellRect(row, draw.iSubItem);
            Canvas canvas(draw.nmcd.hdc);
            canvas.SetFont(FontHandle());
            return OnDrawCell(canvas, row, draw.iSubItem, cell) ? CDRF_SKIPDEFAULT : CDRF_DODEFAULT;
        }
        default: return CDRF_DODEFAULT;
    }
}

int ListView::FontTextHeight() const {
    const WindowDc screen(nullptr);
    const SelectedObject font(screen.Get(), FontHandle());
    TEXTMETRICW metrics{};
    GetTextMetricsW(screen.Get(), &metrics);
    return metrics.tmHeight;
}

int ListView::FittingWidth(const std::wstring& title, const std::wstring& widest) const {
    const auto measured = [this](const std::wstring& text) {
        return static_cast<int>(
            SendMessageW(hwnd_, LVM_GETSTRINGWIDTHW, 0, reinterpret_cast<LPARAM>(text.c_str())));
    };
    // The header keeps three edges free on either side of a title, and the
    // sorted column's arrow takes about a scroll bar's width beside it.
    const int edge = GetSystemMetrics(SM_CXEDGE);
    const int titleWidth = measured(title) + 6 * edge + GetSystemMetrics(SM_CXVSCROLL) + 2 * edge;
    // A cell keeps about a character's width free around its text.
    const int cellWidth = widest.empty() ? 0 : measured(widest) + FontTextHeight();
    return std::max(titleWidth, cellWidth);
}

RECT ListView::CellRect(int row, int column) const {
    // The row's bounds move with the sideways scroll; the columns stand in
    // their own order, which the user cannot change here.
    RECT cell{};
    cell.left = LVIR_BOUNDS;
    SendMessageW(hwnd_, LVM_GETITEMRECT, row, reinterpret_cast<LPARAM>(&cell));
    for (int i = 0; i < column; ++i) {
        cell.left += static_cast<int>(SendMessageW(hwnd_, LVM_GETCOLUMNWIDTH, i, 0));
    }
    cell.right = cell.left + static_cast<int>(SendMessageW(hwnd_, LVM_GETCOLUMNWIDTH, column, 0));
    return cell;
}

}  // namespace tintframe::ui
