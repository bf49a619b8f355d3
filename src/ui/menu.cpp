#include "ui/menu.h"

#include <stdexcept>
#include <string>

#include "ui/wide_text.h"

namespace tintframe::ui {

MainMenu::~MainMenu() {
    if (bar_ && !attached_) DestroyMenu(bar_);
}

void MainMenu::Build(std::span<const MenuSpec> items, UINT firstId) {
    bar_ = CreateMenu();
    if (!bar_) throw std::runtime_error("CreateMenu failed");
    UINT nextId = firstId;
    for (const MenuSpec& spec : items) {
        const HMENU container = spec.parent ? spec.parent->submenu_ : bar_;
        // An item is a submenu exactly when some later line names it as parent.
        bool hasChildren = false;
        for (const MenuSpec& other : items) hasChildren = hasChildren || other.parent == spec.item;
        const std::wstring caption = FromUtf8(spec.caption);
        if (spec.caption == "-") {
            AppendMenuW(container, MF_SEPARATOR, 0, nullptr);
        } else if (hasChildren) {
            spec.item->submenu_ = CreatePopupMenu();
            AppendMenuW(container, MF_POPUP | MF_STRING,
                        reinterpret_cast<UINT_PTR>(spec.item->submenu_), caption.c_str());
        } else {
            spec.item->id_ = nextId++;
            AppendMenuW(container, MF_STRING, spec.item->id_, caption.c_str());
            commands_.push_back(spec.item);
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
