#pragma once

// Playing a sound file without waiting for it: the start-up sound and the options dialog's play
// button. A missing or unplayable file, or a desktop without an audio device, gives silence.

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QSoundEffect;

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

/// Plays WAV files through Qt Multimedia on the user-interface thread. The audio back end is
/// started only at the first sound, so a run without sounds never pays for it.
class QtSoundPlayer : public SoundPlayer {
  public:
    QtSoundPlayer();
    ~QtSoundPlayer() override;
    void Play(const std::string& path) override;

  private:
    std::unique_ptr<QSoundEffect> effect_;
};

/// Remembers what it was asked to play.
class RecordingSoundPlayer : public SoundPlayer {
  public:
    void Play(const std::string& path) override { played.push_back(path); }
    std::vector<std::string> played;
};

}  // namespace zibbo
