#pragma once

#include <QIcon>
#include <functional>
#include <optional>
#include <string>

class QWidget;

namespace zibbo {

/// What the options dialog uses from the rest of the program. Every member may be left empty:
/// the dialog then plays nothing, uses the desktop's file dialog, draws its own two icons and
/// reports a failed save in a message box.
struct OptionsServices {
    /// Starts playing the wave file at `path` and returns at once; a file that cannot be played
    /// is ignored.
    std::function<void(const std::string& path)> playSound;

    /// Asks the user for a wave file, starting from `startPath` (a file or a directory): the
    /// chosen file's full path, or nothing when the user cancels.
    std::function<std::optional<std::string>(QWidget* parent, const std::string& startPath)>
        chooseSoundFile;

    /// The 16 x 16 icon with resource number 133 (play) or 134 (open folder); a null icon falls
    /// back to the dialog's own drawing.
    std::function<QIcon(int resourceId)> icon;

    /// Tells the user that the settings file could not be written.
    std::function<void(QWidget* parent, const std::string& message)> showError;
};

}  // namespace zibbo
