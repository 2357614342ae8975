#pragma once

#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>

#include <cstddef>
#include <memory>

namespace zibbo::x11 {

/// A System V shared-memory segment attached both here and in the X server, for XShmGetImage.
/// The segment is marked for removal as soon as the server has attached it, so it disappears
/// with the process even if the process dies.
class ShmSegment {
  private:
    struct Key {
        explicit Key() = default;
    };

  public:
    /// nullptr when the segment cannot be made or the server cannot attach it (a remote
    /// display, for instance).
    static std::unique_ptr<ShmSegment> Create(Display* display, std::size_t bytes);
    ShmSegment(Key, Display* display, std::size_t bytes) : display_(display), size_(bytes) {}
    ~ShmSegment();
    ShmSegment(const ShmSegment&) = delete;
    ShmSegment& operator=(const ShmSegment&) = delete;

    /// Lets the server let go of the segment (needs the connection still open); our mapping
    /// stays until destruction. The destructor does this itself when it was not done.
    void DetachFromServer();

    XShmSegmentInfo* info() { return &info_; }
    char* data() const { return info_.shmaddr; }
    std::size_t size() const { return size_; }

  private:
    Display* display_;
    std::size_t size_;
    XShmSegmentInfo info_{};
    bool attached_ = false;
};

}  // namespace zibbo::x11
