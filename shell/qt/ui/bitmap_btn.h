#pragma once

// A push button drawn entirely from bitmaps: one face each for normal, hot (pointer over it),
// pressed and disabled, 1:1 and never stretched (a face larger than the button is cut at the
// right and bottom). It never takes the keyboard focus by Tab and shows the pointing-hand cursor.

#include <QAbstractButton>
#include <QPixmap>
#include <array>
#include <functional>

#include "ui/picture/art.h"

namespace zibbo {

class CBitmapBtn : public QAbstractButton {
    Q_OBJECT

  public:
    enum class Face { Normal, Hot, Pressed, Disabled };

    /// `controlId` is the control identifier the owner dispatches clicks by (1003 AutoPlay, ...).
    explicit CBitmapBtn(int controlId, QWidget* parent = nullptr);
    ~CBitmapBtn() override;

    int ControlId() const { return controlId_; }

    /// Replaces the face set with four bitmap resource numbers (normal, hot, pressed,
    /// disabled) and clears the hot state. It does not repaint: the owner invalidates afterwards.
    /// A face whose bitmap is missing draws nothing.
    void SetFaces(int normal, int hot, int pressed, int disabled);
    void SetFaces(const art::FaceSet& faces);
    art::FaceSet Faces() const { return faces_; }

    /// The face a paint draws now: pressed while held down, else hot, else disabled, else normal.
    Face CurrentFace() const;
    /// The resource number of CurrentFace().
    int CurrentFaceId() const;
    bool IsHot() const { return hot_; }

    /// Decides whether one of the assistant's windows is active; the button turns hot only then.
    /// Without one, any window of this application being active counts.
    void SetActiveCheck(std::function<bool()> isActive) { isActive_ = std::move(isActive); }

    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

  private:
    void PointerOver(bool leftButtonDown);
    void PointerGone();
    bool Active() const;

    int controlId_;
    art::FaceSet faces_{0, 0, 0, 0};
    std::array<QPixmap, 4> pixmaps_;  // in the order of Face
    bool hot_ = false;
    std::function<bool()> isActive_;
};

}  // namespace zibbo
