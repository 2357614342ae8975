#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/clock.h"
#include "platform/input.h"
#include "platform/screen_pixels.h"
#include "platform/window_system.h"

namespace zibbo {

/// The four capabilities the readers, the locator and the executor use to reach the desktop.
/// A backend owns its implementations; Platform() hands out the one chosen at start-up.
class Backend {
  public:
    virtual ~Backend() = default;
    virtual WindowSystem& Windows() = 0;
    virtual ScreenPixels& Screen() = 0;
    virtual Input& InputDevice() = 0;
    virtual Clock& Time() = 0;
};

/// Installs the backend that every later call of Platform() returns. The caller keeps it alive
/// until it installs another one or nullptr. The program does this once at start-up; tests do it
/// in their fixtures.
void InstallBackend(Backend* backend);

/// The installed backend. Before any is installed, a null backend that finds no windows, captures
/// black, sends nothing and tells real time, so code that runs too early fails soft.
Backend& Platform();

/// The program's start-up with the backend its desktop's Open...Backend() returned (null when the
/// desktop cannot be used): installs it and logs its `notice` (something that works, but worse
/// than it should) when there is one; without a backend it logs `error`, and the program runs on
/// with the null backend, finds no game and says so in its status line. The caller keeps the
/// backend alive until it installs nullptr.
void InstallOpenedBackend(Backend* backend, const std::string& error, const std::string& notice,
                          const std::function<void(const std::string&)>& log);

}  // namespace zibbo
