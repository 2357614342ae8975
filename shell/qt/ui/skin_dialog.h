#pragma once

// The base of the assistant's painted main window: a dialog whose whole client area is one
// background bitmap (from row 0 while expanded, from the collapsed offset while collapsed; one
// bitmap pixel per pixel, so on a screen of more device pixels per pixel it grows with the text),
// with three short text lines over it and the four bitmap buttons of the main window. Positions are
// client pixels from the top-left corner.

#include <QDialog>
#include <QFont>
#include <QImage>
#include <QPixmap>
#include <QRect>
#include <QString>
#include <array>
#include <memory>

#include "app/ids.h"
#include "platform/image.h"
#include "shell/qt/ui/bitmap_btn.h"

namespace zibbo {

class CSkinDialog : public QDialog {
    Q_OBJECT

  public:
    // Control identifiers of the four buttons and the text slots, as the main window numbers them.
    static constexpr int kAutoPlayId = ids::kAutoPlayButton;
    static constexpr int kShowHintId = ids::kShowHintButton;
    static constexpr int kPlayHintId = ids::kPlayHintButton;
    static constexpr int kCollapseId = ids::kCollapseButton;
    static constexpr int kStatusSlot = ids::kStateSlot;
    static constexpr int kElapsedSlot = ids::kElapsedSlot;
    static constexpr int kCountersSlot = ids::kCounterSlot;
    static constexpr int kSlotCount = 3;

    /// Loads the background from bitmap resource `backgroundId` (the main window passes 156) and
    /// makes the four buttons, still without faces: OnInitDialog gives them their first sets.
    explicit CSkinDialog(int backgroundId, QWidget* parent = nullptr);
    ~CSkinDialog() override;

    /// Sets the expanded flag, reads the client size and gives the buttons their first face
    /// sets (AutoPlay, Play Hint, Show Hint, Collapse). The derived dialog calls it once from its
    /// own initialisation. Returns true.
    virtual bool OnInitDialog();

    /// Puts a copy of `text` into slot 0 (status line), 1 (elapsed time) or 2 (game counters)
    /// and, with `redraw`, repaints that slot's rectangle. An index outside 0 to 2 returns false
    /// and changes nothing.
    bool SetSkinText(int index, const QString& text, bool redraw);
    /// The text of a slot; empty for an index outside 0 to 2.
    QString SkinText(int index) const;
    /// The rectangle a slot's text is drawn in, recomputed from the client size on every resize;
    /// an empty rectangle for an index outside 0 to 2.
    QRect TextRect(int index) const;
    /// The three rectangles for a client area of `width` x `height`, in slot order.
    static std::array<QRect, kSlotCount> TextRectsFor(int width, int height);

    /// Autoplay on: AutoPlay shows the Stop faces, Show Hint and Play Hint are disabled. Off: the
    /// Autoplay faces, Play Hint enabled, Show Hint enabled only while expanded. Repaints all.
    virtual void UpdateAutoPlayButtons(bool on);
    /// The Collapse faces while expanded, the Expand faces otherwise. Repaints all.
    virtual void UpdateCollapseButton(bool expanded);

    /// Makes the font of the text slots: `pointSize` as on a 96-dots-per-inch display whatever
    /// the real one (10 points are 13 pixels). Replaces any earlier font.
    void CreateTextFont(const QString& face, int pointSize, bool bold, bool italic);
    /// The font of the text slots; null until the first paint or CreateTextFont.
    const QFont* TextFont() const { return font_.get(); }

    bool IsExpanded() const { return expanded_; }
    void SetExpanded(bool expanded);
    /// Row of the background at which painting starts while collapsed.
    int CollapsedOffset() const { return collapsedOffset_; }
    void SetCollapsedOffset(int rows);

    CBitmapBtn& AutoPlayButton() { return autoPlay_; }
    CBitmapBtn& PlayHintButton() { return playHint_; }
    CBitmapBtn& ShowHintButton() { return showHint_; }
    CBitmapBtn& CollapseButton() { return collapse_; }
    /// The button with that control identifier; null for any other number.
    CBitmapBtn* Button(int controlId);

    /// The background bitmap; null when it could not be loaded.
    const QPixmap& Background() const { return background_; }

  signals:
    /// A button was clicked; `controlId` is its control identifier.
    void ControlClicked(int controlId);

  protected:
    /// Whether one of the assistant's windows is active, which the buttons' hot faces require.
    /// By default: any window of this application.
    virtual bool IsAssistantWindowActive() const;

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void RepaintAll();
    void RefreshTextRects() const;

    CBitmapBtn autoPlay_;
    CBitmapBtn playHint_;
    CBitmapBtn showHint_;
    CBitmapBtn collapse_;
    std::unique_ptr<QFont> font_;
    std::array<QString, kSlotCount> texts_;
    mutable std::array<QRect, kSlotCount> textRects_;
    int backgroundId_;
    const Image& skin_;
    QPixmap background_;
    // The background of the last paint, in device pixels; kept while the ratio, the size and the
    // offset stay.
    QImage composed_;
    qreal composedRatio_ = 0;
    QSize composedSize_;
    int composedTop_ = -1;
    mutable QRect clientRect_;  // the client rectangle the text rectangles were made for
    bool expanded_ = true;
    int collapsedOffset_ = 0;
};

}  // namespace zibbo
