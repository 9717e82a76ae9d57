// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QWidget>
#include <vector>

#include "platform/graphics/graphics.h"

class TImage;

// Shows a TImage's picture, one picture pixel per layout pixel whatever the screen's scale, and
// hands mouse events to its handlers in picture pixels.
class TImageView : public QWidget {
  public:
    explicit TImageView(QWidget* parent);
    void SetImage(TImage* image) { image_ = image; }
    // Pixels of the picture changed colour: only they are converted and repainted, however
    // many drawings changed them before the repaint.
    void PictureChanged(const TRect& changed);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    void MarkStale(const TRect& changed);
    void BringShownUpToDate(const TBitmap& picture);

    TImage* image_ = nullptr;
    QImage shown_;  // the picture at the screen's resolution, kept between repaints
    // Picture pixels changed since shown_ was brought up to date: a few bands, each the
    // changes within the same rows, or one rectangle around them all.
    std::vector<TRect> stale_;
    TRect requested_;     // picture pixels a repaint has been asked for since the last one
    int shownWidth_ = 0;  // the picture's size when shown_ was made
    int shownHeight_ = 0;
};
