#include "ui/list_view.h"

#include <windowsx.h>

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
    if (hwnd_ && IsWindow(hwnd_)) RemoveWindowSubclass(hwnd_, &ListView::Subclassed, 0);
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
    SetWindowSubclass(hwnd_, &ListView::Subclassed, 0, reinterpret_cast<DWORD_PTR>(this));
}

LRESULT CALLBACK ListView::Subclassed(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                      UINT_PTR, DWORD_PTR self) {
    auto* list = reinterpret_cast<ListView*>(self);
    if (message == WM_NCDESTROY) {
        RemoveWindowSubclass(hwnd, &ListView::Subclassed, 0);
        return DefSubclassProc(hwnd, message, wParam, lParam);
    }
    // What the form does on these hooks must not unwind through the system.
    try {
        return list->BeforeList(message, wParam, lParam);
    } catch (...) {
        list->Parent().ShowCurrentException();
        return 0;
    }
}

LRESULT ListView::BeforeList(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_GETDLGCODE: {
            // Enter is the list's, to open the focused row, not the dialog's.
            LRESULT code = DefSubclassProc(hwnd_, message, wParam, lParam);
            const auto* key = reinterpret_cast<const MSG*>(lParam);
            if (key && key->message == WM_KEYDOWN && key->wParam == VK_RETURN) {
                code |= DLGC_WANTMESSAGE;
            }
            return code;
        }
        case WM_KEYDOWN:
            if (wParam == VK_RETURN) {
                const int row = FocusedRow();
                if (row >= 0 && OnOpen) OnOpen(row);
                return 0;
            }
            break;
        case WM_CHAR:
            // The Enter that opened a row makes no beep.
            if (wParam == L'\r') return 0;
            break;
        case WM_MOUSEMOVE: PointerAt(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)); break;
        case WM_MOUSELEAVE:
            trackingLeave_ = false;
            SetHotCell(-1, -1);
            break;
    }
    return DefSubclassProc(hwnd_, message, wParam, lParam);
}

void ListView::PointerAt(int x, int y) {
    if (!trackingLeave_) {
        TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, hwnd_, 0};
        trackingLeave_ = TrackMouseEvent(&track) != FALSE;
    }
    LVHITTESTINFO hit{};
    hit.pt = {x, y};
    SendMessageW(hwnd_, LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(&hit));
    if (hit.iItem >= 0 && (hit.flags & LVHT_ONITEM)) {
        SetHotCell(hit.iItem, hit.iSubItem);
    } else {
        SetHotCell(-1, -1);
    }
}

void ListView::SetHotCell(int row, int column) {
    if (row == hotRow_ && column == hotColumn_) return;
    hotRow_ = row;
    hotColumn_ = column;
    if (OnHotCell) OnHotCell(row, column);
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
                           FittingWidth(title, column.widest, false));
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

int ListView::ColumnsWidth() const {
    int width = 0;
    for (int i = 0, count = ColumnCount(); i < count; ++i) {
        width += static_cast<int>(SendMessageW(hwnd_, LVM_GETCOLUMNWIDTH, i, 0));
    }
    return width;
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

int ListView::FocusedRow() const {
    return static_cast<int>(
        SendMessageW(hwnd_, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED));
}

void ListView::SelectRows(std::span<const int> rows, int focused) {
    const auto setState = [this](int row, UINT state, UINT mask) {
        LVITEMW item{};
        item.stateMask = mask;
        item.state = state;
        SendMessageW(hwnd_, LVM_SETITEMSTATE, static_cast<WPARAM>(row),
                     reinterpret_cast<LPARAM>(&item));
    };
    setState(-1, 0, LVIS_SELECTED | LVIS_FOCUSED);
    const int count = RowCount();
    for (const int row : rows) {
        if (row >= 0 && row < count) setState(row, LVIS_SELECTED, LVIS_SELECTED);
    }
    if (focused >= 0 && focused < count) {
        setState(focused, LVIS_FOCUSED, LVIS_FOCUSED);
        SendMessageW(hwnd_, LVM_ENSUREVISIBLE, static_cast<WPARAM>(focused), FALSE);
    }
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
    if (column < 0 || column >= count || mark == SortMark::kNone) return;
    wchar_t title[256]{};
    HDITEMW item{};
    item.mask = HDI_TEXT;
    item.pszText = title;
    item.cchTextMax = 256;
    SendMessageW(header, HDM_GETITEMW, column, reinterpret_cast<LPARAM>(&item));
    const int fitting = FittingWidth(title, {}, true);
    if (static_cast<int>(SendMessageW(hwnd_, LVM_GETCOLUMNWIDTH, column, 0)) < fitting) {
        SendMessageW(hwnd_, LVM_SETCOLUMNWIDTH, column, fitting);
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
        case LVN_ITEMCHANGED: {
            const auto& change = reinterpret_cast<NMLISTVIEW&>(header);
            const UINT watched = LVIS_SELECTED | LVIS_FOCUSED;
            if ((change.uChanged & LVIF_STATE) &&
                ((change.uNewState ^ change.uOldState) & watched) && OnSelectionChanged) {
                OnSelectionChanged();
            }
            return 0;
        }
        // A range of rows selected at once, as with Shift and a click.
        case LVN_ODSTATECHANGED:
            if (OnSelectionChanged) OnSelectionChanged();
            return 0;
        case NM_DBLCLK: {
            const int row = reinterpret_cast<NMITEMACTIVATE&>(header).iItem;
            if (row >= 0 && OnOpen) OnOpen(row);
            return 0;
        }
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

int ListView::FittingWidth(const std::wstring& title, std::span<const std::string> widest,
                           bool arrow) const {
    const auto measured = [this](const std::wstring& text) {
        return static_cast<int>(
            SendMessageW(hwnd_, LVM_GETSTRINGWIDTHW, 0, reinterpret_cast<LPARAM>(text.c_str())));
    };
    // The header keeps three edges free on either side of a title, and the
    // sorted column's arrow takes about a scroll bar's width beside it.
    const int edge = GetSystemMetrics(SM_CXEDGE);
    const int titleWidth =
        measured(title) + 6 * edge + (arrow ? GetSystemMetrics(SM_CXVSCROLL) + 2 * edge : 0);
    // A cell keeps about a character's width free around its text.
    int cellWidth = 0;
    for (const std::string& text : widest) {
        cellWidth = std::max(cellWidth, measured(FromUtf8(text)) + FontTextHeight());
    }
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
