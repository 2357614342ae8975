#pragma once

// The faces and enabled states of the main window's four buttons, from the two facts they
// follow: whether autoplay runs and whether the window is expanded. The core applies them after
// every change of either, and the skinned dialog's own update uses them too, so the rule exists
// once.

#include <string_view>

#include "ui/picture/art.h"

namespace zibbo {

struct MainButtonStates {
    art::FaceSet autoPlayFaces;  // Stop while autoplay runs
    bool showHintEnabled;        // only while expanded and autoplay is off
    bool playHintEnabled;        // while autoplay is off
    art::FaceSet collapseFaces;  // Collapse while expanded, Expand otherwise
    std::string_view collapseText;
};

constexpr MainButtonStates ButtonStatesFor(bool autoPlay, bool expanded) {
    return {autoPlay ? art::kStopFaces : art::kAutoPlayFaces, expanded && !autoPlay, !autoPlay,
            expanded ? art::kCollapseFaces : art::kExpandFaces, expanded ? "Collapse" : "Expand"};
}

}  // namespace zibbo
