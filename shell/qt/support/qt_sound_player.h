#pragma once

#include <memory>
#include <string>

#include "support/sound_player.h"

class QSoundEffect;

namespace zibbo {

/// Plays WAV files through Qt Multimedia on the user-interface thread. The audio back end is
/// started only at the first sound, so a run without sounds never pays for it.
class QtSoundPlayer : public SoundPlayer {
  public:
    QtSoundPlayer();
    ~QtSoundPlayer() override;
    void Play(const std::string& path) override;

    /// Whether the audio back end was started (a file was handed to it).
    bool Started() const { return effect_ != nullptr; }

  private:
    std::unique_ptr<QSoundEffect> effect_;
};

}  // namespace zibbo
