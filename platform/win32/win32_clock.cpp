#include "platform/win32/win32_clock.h"

#include <windows.h>

namespace zibbo::win32 {

uint32_t Win32Clock::TickCount() {
    return uint32_t(GetTickCount());
}

void Win32Clock::Sleep(uint32_t ms) {
    ::Sleep(DWORD(ms));
}

}  // namespace zibbo::win32
