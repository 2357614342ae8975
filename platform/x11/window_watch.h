#pragma once

#include <X11/Xlib.h>

#include <optional>
#include <utility>
#include <vector>

#include "platform/geometry.h"

namespace zibbo::x11 {

/// What the server last said about the one window the locator asks after at every step (its map
/// state, whether it is minimised, its outer rectangle), kept while the server reports no change
/// to it. The three answers cost six round trips when asked, and the game window rarely
/// changes.
///
/// The window and each of its ancestors below the root are watched for structure events (moved,
/// resized, restacked, mapped, unmapped, reparented, destroyed) and the window itself for
/// property events (WM_STATE, _NET_WM_STATE, _NET_FRAME_EXTENTS, and any other): any event that
/// reaches the connection drops every kept answer. A kept answer is only given once a reply has
/// come on the connection since it was read: the server sends every event before the replies to
/// requests it handles later, so the answer is as fresh as the latest reply. A monitor step
/// begins with a round trip of its own (the pointer's buttons). Until another reply has come, an
/// answer just read is asked of the server again.
class WindowWatch {
  public:
    explicit WindowWatch(Display* display) : d_(display) {}
    WindowWatch(const WindowWatch&) = delete;
    WindowWatch& operator=(const WindowWatch&) = delete;
    // The masks stay selected: the watch lives as long as the connection, which takes them away.
    ~WindowWatch() = default;

    /// Watches `w` (a client window; None stops watching), giving the window watched before back
    /// the event masks it had.
    void Watch(Window w, Window root);
    Window Watched() const { return watching_ ? window_ : None; }

    /// Kept answers about `w`: nullopt when there is none to give (not the watched window, a
    /// change reported, or no reply since it was read); Keep* store what the server just said.
    /// A map state of nullopt means the window is gone.
    std::optional<std::optional<int>> MapState(Window w) { return Give(map_state_, w); }
    void KeepMapState(Window w, std::optional<int> state) { Keep(map_state_, w, state); }
    std::optional<bool> Minimised(Window w) { return Give(minimised_, w); }
    void KeepMinimised(Window w, bool minimised) { Keep(minimised_, w, minimised); }
    std::optional<std::optional<Rect>> OuterRect(Window w) { return Give(outer_, w); }
    void KeepOuterRect(Window w, std::optional<Rect> rect) { Keep(outer_, w, rect); }

  private:
    template <typename T>
    struct Kept {
        std::optional<T> value;
        unsigned long read = 0;  // the serial of the latest reply when it was read
    };

    /// Takes the events that reached the connection; any of them drops the kept answers.
    void Drain();
    void Forget();

    template <typename T>
    std::optional<T> Give(Kept<T>& kept, Window w) {
        if (!watching_ || w != window_) {
            return std::nullopt;
        }
        Drain();
        const unsigned long latest = LastKnownRequestProcessed(d_);
        if (!kept.value || latest == kept.read) {
            return std::nullopt;
        }
        return kept.value;
    }
    template <typename T>
    void Keep(Kept<T>& kept, Window w, T value) {
        if (!watching_ || w != window_) {
            return;
        }
        Drain();  // events that came before the answer do not make it stale
        kept.value = std::move(value);
        kept.read = LastKnownRequestProcessed(d_);
    }

    Display* d_;
    Window window_ = None;
    bool watching_ = false;
    /// The watched window and its ancestors below the root, with the masks they had before.
    std::vector<std::pair<Window, long>> selected_;
    Kept<std::optional<int>> map_state_;
    Kept<bool> minimised_;
    Kept<std::optional<Rect>> outer_;
};

}  // namespace zibbo::x11
