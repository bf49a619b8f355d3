#pragma once

#include <windows.h>

#include <functional>
#include <span>
#include <string_view>
#include <vector>

namespace tintframe::ui {

// One command or submenu of a main menu.
class MenuItem {
public:
    std::function<void()> OnClick;

    UINT Id() const { return id_; }
    void Click() {
        if (OnClick) OnClick();
    }
    // A greyed command is shown but cannot be chosen, by menu or shortcut.
    bool Enabled() const;
    void SetEnabled(bool enabled);
    // A tick beside the command.
    bool Checked() const;
    void SetChecked(bool checked);

private:
    friend class MainMenu;
    UINT id_ = 0;
    HMENU submenu_ = nullptr;
    // The menu that holds it.
    HMENU container_ = nullptr;
};

// One line of a menu description. A null parent puts the item on the menu
// bar; a caption of "-" makes a separator. Parents come before their items.
struct MenuLine {
    MenuItem* item;
    MenuItem* parent;
    std::string_view caption;
};

// A menu bar. Once a window has it, the window destroys it; until then we do.
class MainMenu {
public:
    MainMenu() = default;
    MainMenu(const MainMenu&) = delete;
    MainMenu& operator=(const MainMenu&) = delete;
    ~MainMenu();

    // Builds the bar from `items`, numbering commands from `firstId`.
    void Build(std::span<const MenuLine> items, UINT firstId);
    void AttachTo(HWND window);
    // The command item with this number, or null.
    MenuItem* FindCommand(UINT id) const;

private:
    HMENU bar_ = nullptr;
    bool attached_ = false;
    std::vector<MenuItem*> commands_;
};

}  // namespace tintframe::ui
