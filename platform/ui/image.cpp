#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/ui/control_factory.h"
#include "platform/ui/control_impl.h"
#include "platform/ui/image_view.h"

namespace {

TMouseButton ButtonOf(Qt::MouseButton button) {
    switch (button) {
        case Qt::RightButton:
            return TMouseButton::mbRight;
        case Qt::MiddleButton:
            return TMouseButton::mbMiddle;
        default:
            return TMouseButton::mbLeft;
    }
}

TShiftState ShiftOf(const QMouseEvent& event) {
    TShiftState shift = 0;
    const Qt::KeyboardModifiers keys = event.modifiers();
    const Qt::MouseButtons buttons = event.buttons();
    if (keys & Qt::ShiftModifier) {
        shift |= ssShift;
    }
    if (keys & Qt::AltModifier) {
        shift |= ssAlt;
    }
    if (keys & Qt::ControlModifier) {
        shift |= ssCtrl;
    }
    if (buttons & Qt::LeftButton) {
        shift |= ssLeft;
    }
    if (buttons & Qt::RightButton) {
        shift |= ssRight;
    }
    if (buttons & Qt::MiddleButton) {
        shift |= ssMiddle;
    }
    return shift;
}

// The image pixel under the pointer. On a scaled screen the position can fall inside a pixel;
// rounding would give the next one for its right and lower half.
QPoint PixelOf(const QMouseEvent& event) {
    const QPointF at = event.position();
    return {static_cast<int>(std::floor(at.x())), static_cast<int>(std::floor(at.y()))};
}

QRgb RgbOf(TColor c) {
    return qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

// The picture at the screen's resolution, each screen pixel taking the colour of the picture
// pixel it lies in: no smoothing, so cell edges stay sharp at any scale, and on a screen of
// twice the density every picture pixel is a 2 x 2 block.
QImage ScreenImage(const TBitmap& picture, qreal scale) {
    const int width = picture.Width();
    const int height = picture.Height();
    const int shownWidth = static_cast<int>(std::ceil(width * scale));
    const int shownHeight = static_cast<int>(std::ceil(height * scale));
    std::vector<int> column(static_cast<std::size_t>(shownWidth));
    for (int x = 0; x < shownWidth; ++x) {
        column[static_cast<std::size_t>(x)] =
            std::min(width - 1, static_cast<int>((x + 0.5) / scale));
    }
    QImage shown(shownWidth, shownHeight, QImage::Format_RGB32);
    const std::vector<TColor>& pixels = picture.Pixels();
    for (int y = 0; y < shownHeight; ++y) {
        const int row = std::min(height - 1, static_cast<int>((y + 0.5) / scale));
        const TColor* source = pixels.data() + static_cast<std::size_t>(row) * width;
        auto* line = reinterpret_cast<QRgb*>(shown.scanLine(y));
        for (int x = 0; x < shownWidth; ++x) {
            line[x] = RgbOf(source[column[static_cast<std::size_t>(x)]]);
        }
    }
    shown.setDevicePixelRatio(scale);
    return shown;
}

}  // namespace

TImageView::TImageView(QWidget* parent) : QWidget(parent) {
    // Moves come with or without a button held.
    setMouseTracking(true);
}

void TImageView::PictureChanged() {
    if (!repaintPending_ || !isVisible()) {
        repaintPending_ = true;
        update();
    }
}

void TImageView::paintEvent(QPaintEvent*) {
    if (image_ == nullptr || !image_->HasPicture()) {
        return;
    }
    repaintPending_ = false;
    const TBitmap& picture = image_->Picture();
    if (picture.Width() == 0 || picture.Height() == 0) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(QPoint(0, 0), ScreenImage(picture, devicePixelRatioF()));
}

void TImageView::mousePressEvent(QMouseEvent* event) {
    if (image_ != nullptr && image_->OnMouseDown) {
        const QPoint at = PixelOf(*event);
        TImage* image = image_;
        const TMouseButton button = ButtonOf(event->button());
        const TShiftState shift = ShiftOf(*event);
        Dispatch([=] { image->OnMouseDown(button, shift, at.x(), at.y()); });
    }
}

void TImageView::mouseMoveEvent(QMouseEvent* event) {
    if (image_ != nullptr && image_->OnMouseMove) {
        const QPoint at = PixelOf(*event);
        TImage* image = image_;
        const TShiftState shift = ShiftOf(*event);
        Dispatch([=] { image->OnMouseMove(shift, at.x(), at.y()); });
    }
}

void TImageView::mouseReleaseEvent(QMouseEvent* event) {
    if (image_ != nullptr && image_->OnMouseUp) {
        const QPoint at = PixelOf(*event);
        TImage* image = image_;
        const TMouseButton button = ButtonOf(event->button());
        const TShiftState shift = ShiftOf(*event);
        Dispatch([=] { image->OnMouseUp(button, shift, at.x(), at.y()); });
    }
}

TImage::TImage(std::string name, std::unique_ptr<TControlImpl> impl)
    : TControl(std::move(name), std::move(impl)) {
    Impl().As<TImageView>()->SetImage(this);
}

TImage::~TImage() {
    if (TImageView* view = Impl().As<TImageView>()) {
        view->SetImage(nullptr);
    }
}

TBitmap& TImage::Picture() {
    if (!picture_) {
        picture_ = std::make_unique<TBitmap>(Width(), Height());
        picture_->OnChange = [view = QPointer<TImageView>(Impl().As<TImageView>())] {
            if (view != nullptr) {
                view->PictureChanged();
            }
        };
    }
    return *picture_;
}

std::unique_ptr<TControl> TControlFactory::MakeImage(const TControlDescription& d,
                                                     QWidget* parent) {
    auto* view = new TImageView(parent);
    PlaceWidget(*view, d);
    view->setFocusPolicy(Qt::NoFocus);
    return std::unique_ptr<TControl>(new TImage(d.Name, std::make_unique<TControlImpl>(view)));
}
