/*
 * Turns a locating failure or a lost game window into fixed English text, in pairs: a short status
 * and a longer line of advice. The functions keep no state and do not call each other, so a new
 * enumerator needs a case in both switches of its pair. The scale changes the wording for
 * kUnrecognised alone.
 */
#include "app/controller/unreadable_game.h"

namespace zibbo {

std::string UnreadableStatus(LocateFailure why, int scalePercent) {
    // Zero or less means no known scale, and 100 needs no mention: 33 gives "Zoom 33%:
    // unreadable", 100 gives "Game unreadable", and 1250 is cut to "Zoom 999%: unreadable", 21
    // characters.
    const bool scaled = scalePercent > 0 && scalePercent != 100;
    switch (why) {
        case LocateFailure::kNone:
            return {};
        case LocateFailure::kNoWindow:
            return "Game Not Found";
        case LocateFailure::kSearching:
            return "Searching for game area";
        case LocateFailure::kNoAnchor:
            return "Game area not found";
        case LocateFailure::kCutOff:
            return "Game cut off";
        case LocateFailure::kCovered:
            return "Game covered";
        case LocateFailure::kUnrecognised:
            // The percentage is clamped so that the text keeps to its slot.
            return scaled ? "Zoom " + std::to_string(scalePercent > 999 ? 999 : scalePercent) +
                                "%: unreadable"
                          : "Game unreadable";
    }
    // Reached only by a value that no case names; without a default label the compiler can warn
    // about a forgotten enumerator.
    return {};
}

std::string UnreadableAdvice(LocateFailure why, int scalePercent) {
    switch (why) {
        case LocateFailure::kNone:
            return {};
        case LocateFailure::kNoWindow:
            return "no browser window that could show the game is open";
        // A search still under way and one that found nothing share their advice, though
        // UnreadableStatus tells them apart.
        case LocateFailure::kSearching:
        case LocateFailure::kNoAnchor:
            return "the game's picture is not found in the browser window: show the whole game, "
                   "at a page zoom the assistant reads (Ctrl+0 sets 100%)";
        case LocateFailure::kCutOff:
            return "the game reaches past the edge of its browser window or of the screen: make "
                   "the window larger, or move or scroll it until the whole game shows";
        case LocateFailure::kCovered:
            return "another window lies over the game: move it off the game's picture (the "
                   "assistant reads the game as the screen shows it)";
        case LocateFailure::kUnrecognised:
            // This test has to match `scaled` in UnreadableStatus, or status and log would
            // disagree about the cause. The log line has room, so the percentage is not clamped
            // here: 1250 stays 1250.
            if (scalePercent > 0 && scalePercent != 100) {
                return "the game is drawn at " + std::to_string(scalePercent) +
                       "% of its size, which the assistant cannot read: change the page zoom "
                       "(Ctrl+0 sets 100%) or the desktop's display scale";
            }
            // With no scale to blame, the text offers both possible causes, a wrong size and a
            // partly drawn game.
            return "the game is found but nothing on it can be read: it may be drawn at a size "
                   "the assistant does not read (check the page zoom, Ctrl+0 sets 100%, and the "
                   "desktop's display scale) or be only partly drawn";
    }
    return {};
}

std::string WindowLossStatus(WindowLoss loss) {
    switch (loss) {
        case WindowLoss::kNone:
            return {};
        case WindowLoss::kClosed:
            return "Game window closed";
        case WindowLoss::kMinimised:
            return "Game window minimised";
        case WindowLoss::kHidden:
            return "Game window hidden";
    }
    return {};
}

std::string WindowLossAdvice(WindowLoss loss) {
    switch (loss) {
        case WindowLoss::kNone:
            return {};
        // A closed window cannot be brought back, so this line names no remedy, while the other
        // two say how to get the window back and resume.
        case WindowLoss::kClosed:
            return "the game's browser window was closed";
        case WindowLoss::kMinimised:
            return "the game's browser window was minimised: restore it and press AutoPlay";
        case WindowLoss::kHidden:
            return "the game's browser window was hidden (another desktop?): show it and press "
                   "AutoPlay";
    }
    return {};
}

}  // namespace zibbo
