/*
 * Finds rooms in the compile-time table, so returned pointers stay valid for the whole run, and
 * builds addresses from a host without scheme.
 */
#include "app/rooms.h"

namespace zibbo {

std::span<const Room> Rooms() {
    return kRoomTable;
}

const Room* RoomForCommand(int command) {
    for (const Room& room : kRoomTable) {
        if (room.command == command) {
            return &room;
        }
    }
    return nullptr;
}

std::string RoomUrl(std::string_view host, const Room& room) {
    std::string url = "https://";
    url += host;
    url += "/games/blorp?tab=";
    url += room.tab;
    return url;
}

}  // namespace zibbo
