#pragma once

// The "Rooms" menu: one table of the game portal's room pages.

#include <span>
#include <string>
#include <string_view>

namespace zibbo {

struct Room {
    int command;             // menu command identifier
    std::string_view label;  // menu text
    std::string_view tab;    // the page's "tab" value
};

/// The six rooms in menu order.
std::span<const Room> Rooms();

/// The room of a menu command, or null.
const Room* RoomForCommand(int command);

/// The room page's address on the portal host `host`, over HTTPS.
std::string RoomUrl(std::string_view host, const Room& room);

}  // namespace zibbo
