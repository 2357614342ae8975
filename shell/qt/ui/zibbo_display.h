#pragma once

// The board view: the miniature picture of the game in the upper part of the main window. It
// shows the last board state string handed to it and, for exactly one paint after SetHint, a red
// arrow over the suggested position. The picture itself is DrawBoardPicture's; this widget
// composes it off-screen at the widget's size and puts it on the screen in one call.

#include <QImage>
#include <QWidget>
#include <string>
#include <vector>

#include "platform/image.h"
#include "ui/picture/board_view_state.h"

namespace zibbo {

class ZibboDisplay : public QWidget {
    Q_OBJECT

  public:
    explicit ZibboDisplay(QWidget* parent = nullptr);
    ~ZibboDisplay() override;

    /// Makes `board` the shown board and repaints the whole view. A string of another length
    /// than 58 is shown as far as it goes.
    void SetBoard(const std::string& board);
    /// With a non-empty move list whose first entry is 0 to 57 the next paint shows the arrow at
    /// that position (none for 51, 55, 56); otherwise an arrow not yet painted stays. Repaints.
    void SetHint(const std::vector<int>& moves);

    const std::string& Board() const { return state_.Board(); }
    /// The picture of the latest paint, in device pixels.
    const QImage& LastPicture() const { return shown_; }

    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    BoardViewState state_;
    Image buffer_;  // kept across paints, so a paint touches no fresh memory
    QImage shown_;
};

}  // namespace zibbo
