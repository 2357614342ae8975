/*
 * Lays out the menu bar and the tray popup as compile-time tables and hands them out as spans. The
 * tables have static storage, so callers may keep the spans for the whole run.
 */
#include "app/main_menus.h"

#include <array>

#include "app/ids.h"
#include "app/rooms.h"

namespace zibbo {
namespace {

constexpr auto kOptionsItems = std::to_array<MenuItem>({
    {ids::kProgramOptions, "Program options"},
    {0, ""},
    {ids::kRequestFeature, "Request a feature"},
});

// The room table is the one source of the room items: their commands and labels.
constexpr auto kRoomItems = [] {
    // Filled by a loop, so that a change to the room table reaches the menu without an edit here.
    std::array<MenuItem, kRoomCount> items{};
    for (std::size_t i = 0; i < kRoomCount; ++i) {
        items[i] = {kRoomTable[i].command, kRoomTable[i].label};
    }
    return items;
}();

constexpr auto kHelpItems = std::to_array<MenuItem>({
    {ids::kAbout, "About Blorp Zibbo"},
    {0, ""},
    {ids::kWebsite, "Website"},
    {ids::kInstructions, "Instructions"},
    {ids::kPracticeTable, "Practice table"},
    {0, ""},
    {ids::kBugReport, "&Submit a bug report"},
});

// Each entry is a view into an array above, not a copy, so those arrays must outlive this one.
constexpr std::array<Menu, 3> kMenuBar{{
    {"Options", kOptionsItems},
    {"Rooms", kRoomItems},
    {"Help", kHelpItems},
}};

constexpr auto kTrayItems = std::to_array<MenuItem>({
    {ids::kTrayRestore, "Restore"},
    {0, ""},
    {ids::kTrayOptions, "Options"},
    {0, ""},
    {ids::kAppExit, "Exit"},
});

}  // namespace

std::span<const Menu> MainMenuBar() {
    return kMenuBar;
}

std::span<const MenuItem> TrayMenuItems() {
    return kTrayItems;
}

}  // namespace zibbo
