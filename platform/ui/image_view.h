#pragma once

#include <QWidget>
#include <cstdint>

class TImage;

// Shows a TImage's picture at 1:1 and hands mouse events to its handlers.
class TImageView : public QWidget {
  public:
    explicit TImageView(QWidget* parent);
    void SetImage(TImage* image) { image_ = image; }
    // Repaints every image whose picture changed since it was last painted.
    static void RefreshChanged();

    ~TImageView() override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    TImage* image_ = nullptr;
    std::uint64_t paintedRevision_ = 0;
    const void* paintedPicture_ = nullptr;
};
