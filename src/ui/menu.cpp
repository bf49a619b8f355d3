#include "ui/menu.h"

#include <stdexcept>
#include <string>

#include "ui/wide_text.h"

namespace tintframe::ui {

bool MenuItem::Enabled() const {
    return !(GetMenuState(container_, id_, MF_BYCOMMAND) & (MF_GRAYED | MF_DISABLED));
}

void MenuItem::SetEnabled(bool enabled) {
    EnableMenuItem(container_, id_, MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
}

bool MenuItem::Checked() const {
    return (GetMenuState(container_, id_, MF_BYCOMMAND) & MF_CHECKED) != 0;
}

void MenuItem::SetChecked(bool checked) {
    CheckMenuItem(container_, id_, MF_BYCOMMAND | (checked ? MF_CHECKED : MF_UNCHECKED));
}

MainMenu::~MainMenu() {
    if (bar_ && !attached_) DestroyMenu(bar_);
}

void MainMenu::Build(std::span<const MenuLine> items, UINT firstId) {
    bar_ = CreateMenu();
    if (!bar_) throw std::runtime_error("CreateMenu failed");
    UINT nextId = firstId;
    for (const MenuLine& line : items) {
        const HMENU container = line.parent ? line.parent->submenu_ : bar_;
        line.item->container_ = container;
        // An item is a submenu exactly when some later line names it as parent.
        bool hasChildren = false;
        for (const MenuLine& other : items) hasChildren = hasChildren || other.parent == line.item;
        const std::wstring caption = FromUtf8(line.caption);
        if (line.caption == "-") {
            AppendMenuW(container, MF_SEPARATOR, 0, nullptr);
        } else if (hasChildren) {
            line.item->submenu_ = CreatePopupMenu();
            AppendMenuW(container, MF_POPUP | MF_STRING,
                        reinterpret_cast<UINT_PTR>(line.item->submenu_), caption.c_str());
        } else {
            line.item->id_ = nextId++;
            AppendMenuW(container, MF_STRING, line.item->id_, caption.c_str());
            commands_.push_back(line.item);
        }
    }
}

void MainMenu::AttachTo(HWND window) {
    SetMenu(window, bar_);
    attached_ = true;
}

MenuItem* MainMenu::FindCommand(UINT id) const {
    for (MenuItem* item : commands_) {
        if (item->id_ == id) return item;
    }
    return nullptr;
}

}  // namespace tintframe::ui
