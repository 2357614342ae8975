#pragma once

// The main window's menus as data: menu 129 (the menu bar) and the tray's popup 137, each item a
// command identifier and its text; a command of 0 is a separator. Both shells build their menus
// from these tables and hand every chosen command to MainWindowCore::OnCommand.

#include <span>
#include <string_view>

namespace zibbo {

struct MenuItem {
    int command;  // 0: a separator
    std::string_view text;
};

struct Menu {
    std::string_view title;
    std::span<const MenuItem> items;
};

/// "Options", "Rooms" and "Help", in menu-bar order.
std::span<const Menu> MainMenuBar();

/// The tray icon's popup: Restore, Options, Exit.
std::span<const MenuItem> TrayMenuItems();

}  // namespace zibbo
