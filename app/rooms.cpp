#include "app/rooms.h"

#include <array>

#include "app/ids.h"

namespace zibbo {

namespace {

constexpr std::array<Room, 6> kRooms{{
    {ids::kRoomTopics, "Topics", "topics"},
    {ids::kRoomTeens, "Teens", "teens"},
    {ids::kRoom20s, "20s", "20s"},
    {ids::kRoom30s, "30s", "30s"},
    {ids::kRoom40s, "40s", "40s"},
    // The portal's tab value has no plus sign.
    {ids::kRoom50Plus, "50+", "50"},
}};

}  // namespace

std::span<const Room> Rooms() {
    return kRooms;
}

const Room* RoomForCommand(int command) {
    for (const Room& room : kRooms) {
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
