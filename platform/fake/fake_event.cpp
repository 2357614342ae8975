/*
 * Renders a recorded event as one line of text: the event kind picks the wording, small helpers
 * supply button, key and position, and the tick count closes every line. Tests can compare these
 * strings, so a change of spacing or wording here can break their expectations.
 */
#include "platform/fake/fake_event.h"

namespace zibbo {
namespace {

const char* ButtonName(MouseButton b) {
    switch (b) {
        case MouseButton::kLeft:
            return "L";
        case MouseButton::kRight:
            return "R";
        case MouseButton::kMiddle:
            return "M";
    }
    // Reached only by a value outside the enumerators. With no default case in the switch,
    // compilers can warn when a new enumerator is left out.
    return "?";
}

const char* KeyName(Key k) {
    switch (k) {
        case Key::kControl:
            return "Ctrl";
        case Key::kDigit0:
            return "0";
    }
    return "?";
}

std::string PointText(Point p) {
    return "(" + std::to_string(p.x) + "," + std::to_string(p.y) + ")";
}

}  // namespace

std::string Describe(const FakeEvent& e) {
    std::string text;
    switch (e.kind) {
        case FakeEvent::Kind::kMove:
            text = "move " + PointText(e.cursor);
            break;
        case FakeEvent::Kind::kButtonDown:
            text = std::string("down ") + ButtonName(e.button) + " " + PointText(e.cursor);
            break;
        case FakeEvent::Kind::kButtonUp:
            text = std::string("up ") + ButtonName(e.button) + " " + PointText(e.cursor);
            break;
        // Key texts leave out the cursor, so a sequence assertion on keys does not depend on where
        // the pointer is.
        case FakeEvent::Kind::kKeyDown:
            text = std::string("key down ") + KeyName(e.key);
            break;
        case FakeEvent::Kind::kKeyUp:
            text = std::string("key up ") + KeyName(e.key);
            break;
    }
    return text + " @" + std::to_string(e.time);
}

}  // namespace zibbo
