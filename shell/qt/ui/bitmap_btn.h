#pragma once

// A push button drawn entirely from bitmaps: one face each for normal, hot (pointer over it),
// pressed and disabled, 100 x 28 pixels (a face larger than the button is cut at the right and
// bottom). On a screen of more device pixels per pixel the faces grow with it, from the 2x set
// from 1.5 on. It never takes the keyboard focus by Tab and shows the pointing-hand cursor.

#include <QAbstractButton>
#include <QImage>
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
    /// The faces at the device pixel ratio of the latest paint, prepared when the ratio or the
    /// set changes.
    const QImage& FaceImage(Face face, qreal ratio);

    int controlId_;
    art::FaceSet faces_{0, 0, 0, 0};
    std::array<QImage, 4> images_;  // in the order of Face, for preparedRatio_
    qreal preparedRatio_ = 0;
    bool hot_ = false;
    std::function<bool()> isActive_;
};

}  // namespace zibbo
