#pragma once

// Playing a sound file without waiting for it: the start-up sound and the options dialog's play
// button. A missing or unplayable file, or a desktop without an audio device, gives silence. Each
// shell has its player (shell/qt/support/qt_sound_player.h for Qt).

#include <functional>
#include <string>
#include <vector>

namespace zibbo {

class SoundPlayer {
  public:
    virtual ~SoundPlayer() = default;
    /// Starts playing the file at `path` and returns at once.
    virtual void Play(const std::string& path) = 0;

    /// This player as the callback the options dialog takes; the player must outlive it.
    std::function<void(const std::string&)> AsFunction() {
        return [this](const std::string& path) { Play(path); };
    }
};

/// Remembers what it was asked to play.
class RecordingSoundPlayer : public SoundPlayer {
  public:
    void Play(const std::string& path) override { played.push_back(path); }
    std::vector<std::string> played;
};

}  // namespace zibbo
