#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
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

QPoint PixelOf(const QMouseEvent& event) {
    return event.position().toPoint();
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
    QImage shown(picture.Width(), picture.Height(), QImage::Format_RGB32);
    const std::vector<TColor>& pixels = picture.Pixels();
    for (int y = 0; y < picture.Height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(shown.scanLine(y));
        for (int x = 0; x < picture.Width(); ++x) {
            const TColor c = pixels[static_cast<std::size_t>(y) * picture.Width() + x];
            line[x] = qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
        }
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(QPoint(0, 0), shown);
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
