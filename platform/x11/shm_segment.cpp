/*
 * Builds a shared-memory block mapped by both this process and the X server, and undoes it from
 * the server's side first. Create hands out an object only once both hold it; attached_ and
 * info_.shmaddr record how far it got, so the destructor undoes just that.
 */
#include "platform/x11/shm_segment.h"

#include <sys/ipc.h>
#include <sys/shm.h>

#include "platform/x11/x_error_trap.h"

namespace zibbo::x11 {

std::unique_ptr<ShmSegment> ShmSegment::Create(Display* display, std::size_t bytes) {
    auto seg = std::make_unique<ShmSegment>(Key{}, display, bytes);
    seg->info_.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (seg->info_.shmid < 0) {
        return nullptr;
    }
    void* addr = shmat(seg->info_.shmid, nullptr, 0);
    if (addr == reinterpret_cast<void*>(-1)) {
        // Nothing has attached yet, so this frees the segment at once.
        shmctl(seg->info_.shmid, IPC_RMID, nullptr);
        return nullptr;
    }
    seg->info_.shmaddr = static_cast<char*>(addr);
    seg->info_.readOnly = False;
    XErrorTrap trap(display);
    const Bool ok = XShmAttach(display, &seg->info_);
    // The sync inside Failed() also guarantees the server has attached before the removal mark.
    seg->attached_ = ok && !trap.Failed();
    shmctl(seg->info_.shmid, IPC_RMID, nullptr);
    if (!seg->attached_) {
        return nullptr;  // the destructor detaches our side
    }
    return seg;
}

void ShmSegment::DetachFromServer() {
    if (attached_) {
        attached_ = false;
        XErrorTrap trap(display_);
        XShmDetach(display_, &info_);
        // Waits while the trap is still in place, so a detach error lands there.
        XSync(display_, False);
    }
}

ShmSegment::~ShmSegment() {
    DetachFromServer();
    if (info_.shmaddr) {
        shmdt(info_.shmaddr);
    }
}

}  // namespace zibbo::x11
