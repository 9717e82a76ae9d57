#pragma once

#include <QWidget>

class TImage;

// Shows a TImage's picture, one picture pixel per layout pixel whatever the screen's scale, and
// hands mouse events to its handlers in picture pixels.
class TImageView : public QWidget {
  public:
    explicit TImageView(QWidget* parent);
    void SetImage(TImage* image) { image_ = image; }
    // The picture changed: one repaint follows, however many pixels changed.
    void PictureChanged();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    TImage* image_ = nullptr;
    bool repaintPending_ = false;
};
