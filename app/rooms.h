#pragma once

// The "Rooms" menu: one table of the game portal's room pages.

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "app/ids.h"

namespace zibbo {

struct Room {
    int command;             // menu command identifier
    std::string_view label;  // menu text
    std::string_view tab;    // the page's "tab" value
};

inline constexpr std::size_t kRoomCount = 6;

/// The six rooms in menu order; the menu tables take their items from here.
inline constexpr std::array<Room, kRoomCount> kRoomTable{{
    {ids::kRoomTopics, "Topics", "topics"},
    {ids::kRoomTeens, "Teens", "teens"},
    {ids::kRoom20s, "20s", "20s"},
    {ids::kRoom30s, "30s", "30s"},
    {ids::kRoom40s, "40s", "40s"},
    // The portal's tab value has no plus sign.
    {ids::kRoom50Plus, "50+", "50"},
}};

/// The six rooms in menu order.
std::span<const Room> Rooms();

/// The room of a menu command, or null.
const Room* RoomForCommand(int command);

/// The room page's address on the portal host `host`, over HTTPS.
std::string RoomUrl(std::string_view host, const Room& room);

}  // namespace zibbo
