#include "shell/qt/support/qt_sound_player.h"

#include <QFileInfo>
#include <QSoundEffect>
#include <QUrl>

namespace zibbo {

QtSoundPlayer::QtSoundPlayer() = default;

QtSoundPlayer::~QtSoundPlayer() = default;

void QtSoundPlayer::Play(const std::string& path) {
    const QFileInfo file(QString::fromStdString(path));
    // Checked here so that a missing file costs nothing and the back end is never started.
    if (path.empty() || !file.isFile() || !file.isReadable()) {
        return;
    }
    if (!effect_) {
        effect_ = std::make_unique<QSoundEffect>();
    }
    effect_->stop();
    // The effect loads the file asynchronously and starts once it is loaded; a file it cannot
    // decode, or no audio output, ends in its error status without a sound.
    effect_->setSource(QUrl::fromLocalFile(file.absoluteFilePath()));
    effect_->play();
}

}  // namespace zibbo
