// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QPointer>
#include <QRegion>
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
    void PictureChanged(const TBitmap& picture, const TRect& changed);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    void AddToBands(const TRect& changed);
    void WatchRepaintRequests();
    void ConvertChanged();
    QRegion RegionOfBands();
    void CoverIfPictureDoes(const TBitmap& picture);
    QImage* WindowBufferPaintedInto(QPoint& offset) const;
    bool WindowBufferTakesPixels() const;

    TImage* image_ = nullptr;
    QImage shown_;  // the picture at the screen's resolution, kept between repaints
    // Picture pixels changed since the last repaint request: a few bands, each the changes
    // within the same rows, or one rectangle around them all.
    std::vector<TRect> changed_;
    std::size_t lastBand_ = 0;   // the band the last change joined
    int deepestTop_ = 0;         // the lowest top of the bands, while there are any
    QPointer<QWidget> watched_;  // the window whose repaint requests are watched
    int shownWidth_ = 0;         // the picture's size when last shown
    int shownHeight_ = 0;
    // The picture changed since shown_ was last brought up to date, because the repaints went
    // straight into the window's buffer.
    bool shownBehind_ = false;
};
