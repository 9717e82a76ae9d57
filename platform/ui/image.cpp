// SPDX-License-Identifier: GPL-3.0-or-later
#include <QBackingStore>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QRegion>
#include <algorithm>
#include <cmath>
#include <cstdint>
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

// One run of picture pixels to screen pixels, in loops the compiler does several pixels at a
// time: with shifts and masks where that is all there is, and where byte shuffles are there,
// by turning the picture's 0x00BBGGRR round byte by byte into the screen's 0xFFRRGGBB.
void ConvertRunPlain(const TColor* from, QRgb* to, int count) {
    for (int x = 0; x < count; ++x) {
        to[x] = RgbOf(from[x]);
    }
}

#if defined(__x86_64__) || defined(__i386__)
__attribute__((target("avx2"))) void ConvertRunAvx2(const TColor* from, QRgb* to, int count) {
    for (int x = 0; x < count; ++x) {
        to[x] = __builtin_bswap32(static_cast<std::uint32_t>(from[x]) << 8) | 0xFF000000U;
    }
}
#endif

void ConvertRun(const TColor* from, QRgb* to, int count) {
#if defined(__x86_64__) || defined(__i386__)
    static const bool avx2 = __builtin_cpu_supports("avx2");
    if (avx2) {
        ConvertRunAvx2(from, to, count);
        return;
    }
#endif
    ConvertRunPlain(from, to, count);
}

// Brings the screen pixels of `area` (in screen pixels, inside `shown`) up to date with the
// picture, each screen pixel taking the colour of the picture pixel it lies in: no smoothing,
// so cell edges stay sharp at any scale, and on a screen of twice the density every picture
// pixel is a 2 x 2 block.
void ConvertArea(const TBitmap& picture, qreal scale, QImage& shown, const QRect& area) {
    const int width = picture.Width();
    const int height = picture.Height();
    const std::vector<TColor>& pixels = picture.Pixels();
    uchar* bits = shown.bits();
    const auto lineBytes = static_cast<std::size_t>(shown.bytesPerLine());
    const auto lineOf = [&](int y) { return reinterpret_cast<QRgb*>(bits + y * lineBytes); };
    if (scale == 1.0) {
        for (int y = area.top(); y <= area.bottom(); ++y) {
            const TColor* source = pixels.data() + static_cast<std::size_t>(y) * width;
            ConvertRun(source + area.left(), lineOf(y) + area.left(), area.width());
        }
        return;
    }
    std::vector<int> column(static_cast<std::size_t>(area.width()));
    for (int x = 0; x < area.width(); ++x) {
        column[static_cast<std::size_t>(x)] =
            std::min(width - 1, static_cast<int>((area.left() + x + 0.5) / scale));
    }
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const int row = std::min(height - 1, static_cast<int>((y + 0.5) / scale));
        const TColor* source = pixels.data() + static_cast<std::size_t>(row) * width;
        QRgb* line = lineOf(y) + area.left();
        for (int x = 0; x < area.width(); ++x) {
            line[x] = RgbOf(source[column[static_cast<std::size_t>(x)]]);
        }
    }
}

// Whether a buffer of this form keeps an opaque pixel as the same 32-bit word as RGB32 does.
bool TakesRgb32(QImage::Format format) {
    return format == QImage::Format_RGB32 || format == QImage::Format_ARGB32 ||
           format == QImage::Format_ARGB32_Premultiplied;
}

// The picture pixels of `area` (picture pixels, inside the picture) into `target` at
// `area` moved by `offset`, one screen pixel per picture pixel.
void ConvertInto(const TBitmap& picture, QImage& target, const QRect& area, QPoint offset) {
    const TColor* pixels = picture.Pixels().data();
    const auto width = static_cast<std::size_t>(picture.Width());
    uchar* bits = target.bits();
    const auto lineBytes = static_cast<std::size_t>(target.bytesPerLine());
    for (int y = area.top(); y <= area.bottom(); ++y) {
        auto* line =
            reinterpret_cast<QRgb*>(bits + static_cast<std::size_t>(y + offset.y()) * lineBytes);
        ConvertRun(pixels + static_cast<std::size_t>(y) * width + area.left(),
                   line + area.left() + offset.x(), area.width());
    }
}

// The screen pixels that show the picture pixels of `changed`, with one pixel to spare on
// each side for the rounding of a scale other than 1.
QRect ScreenAreaOf(const TRect& changed, qreal scale, const QImage& shown) {
    const int spare = scale == 1.0 ? 0 : 1;
    const int left = static_cast<int>(std::floor(changed.Left * scale)) - spare;
    const int top = static_cast<int>(std::floor(changed.Top * scale)) - spare;
    const int right = static_cast<int>(std::ceil(changed.Right * scale)) + spare;
    const int bottom = static_cast<int>(std::ceil(changed.Bottom * scale)) + spare;
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)) & shown.rect();
}

QRect WidgetRectOf(const TRect& r) {
    return {r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top};
}

}  // namespace

TImageView::TImageView(QWidget* parent) : QWidget(parent) {
    // Moves come with or without a button held.
    setMouseTracking(true);
}

void TImageView::PictureChanged(const TBitmap& picture, const TRect& changed) {
    if (image_ == nullptr) {
        return;
    }
    if (picture.Width() != shownWidth_ || picture.Height() != shownHeight_) {
        shown_ = QImage();  // made again at the new size
        changed_.clear();
        CoverIfPictureDoes(picture);
        update();
        return;
    }
    if (changed.Empty()) {
        return;
    }
    // The first change has Qt post its repaint request; the rest are converted and asked for,
    // as the bands they fall in, just before that request is carried out, so that the window
    // sends only the changed rows (the sample's 228 tiles change one pixel each, in 19 rows).
    const bool first = changed_.empty();
    // The sample is tiled row of tiles by row of tiles, so a change mostly falls in the band of
    // the one before.
    if (lastBand_ < changed_.size() && changed_[lastBand_].Top == changed.Top &&
        changed_[lastBand_].Bottom == changed.Bottom) {
        changed_[lastBand_] = changed_[lastBand_].United(changed);
    } else {
        AddToBands(changed);
    }
    if (first) {
        WatchRepaintRequests();
        update(WidgetRectOf(changed));
    }
}

void TImageView::WatchRepaintRequests() {
    QWidget* top = window();
    if (top != watched_) {
        if (watched_ != nullptr) {
            watched_->removeEventFilter(this);
        }
        watched_ = top;
        top->installEventFilter(this);
    }
}

bool TImageView::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::UpdateRequest && watched == watched_ && !changed_.empty()) {
        if (WindowBufferTakesPixels()) {
            shownBehind_ = true;  // the repaint converts straight into the window's buffer
        } else {
            ConvertChanged();
        }
        update(RegionOfBands());
        changed_.clear();
    }
    return false;
}

// Bands apart from each other, top to bottom, are a region as they are (the sample's 19 rows);
// any others are joined one by one.
QRegion TImageView::RegionOfBands() {
    std::sort(changed_.begin(), changed_.end(),
              [](const TRect& a, const TRect& b) { return a.Top < b.Top; });
    std::vector<QRect> rects;
    rects.reserve(changed_.size());
    for (const TRect& band : changed_) {
        if (!rects.empty() && band.Top <= rects.back().bottom() + 1) {
            QRegion joined;
            for (const TRect& each : changed_) {
                joined += WidgetRectOf(each);
            }
            return joined;
        }
        rects.push_back(WidgetRectOf(band));
    }
    QRegion region;
    region.setRects(rects.data(), static_cast<int>(rects.size()));
    return region;
}

// An image whose picture covers it paints every pixel of it, so the window need not paint its
// background there first.
void TImageView::CoverIfPictureDoes(const TBitmap& picture) {
    setAttribute(Qt::WA_OpaquePaintEvent,
                 picture.Width() >= width() && picture.Height() >= height());
}

void TImageView::resizeEvent(QResizeEvent*) {
    if (image_ != nullptr && image_->HasPicture()) {
        CoverIfPictureDoes(image_->Picture());
    }
}

// Changes to the same rows join one band. A change below every band (the sample's rows, each
// further down than the last) starts one without a search.
void TImageView::AddToBands(const TRect& changed) {
    constexpr std::size_t kMostBands = 32;
    const auto sameRows = [&](const TRect& band) {
        return band.Top == changed.Top && band.Bottom == changed.Bottom;
    };
    lastBand_ = changed_.size();
    if (!changed_.empty() && changed.Top <= deepestTop_) {
        lastBand_ = static_cast<std::size_t>(
            std::find_if(changed_.begin(), changed_.end(), sameRows) - changed_.begin());
    }
    if (lastBand_ < changed_.size()) {
        changed_[lastBand_] = changed_[lastBand_].United(changed);
    } else if (changed_.size() < kMostBands) {
        deepestTop_ = changed_.empty() ? changed.Top : std::max(deepestTop_, changed.Top);
        changed_.push_back(changed);
    } else {
        TRect all = changed;
        for (const TRect& band : changed_) {
            all = all.United(band);
        }
        changed_.assign(1, all);
        deepestTop_ = all.Top;
        lastBand_ = 0;
    }
}

// The changed bands into the screen form; a form that must be made again is made whole when
// it is painted.
void TImageView::ConvertChanged() {
    if (shown_.isNull() || shown_.devicePixelRatio() != devicePixelRatioF() || shownBehind_) {
        return;
    }
    const TBitmap& picture = image_->Picture();
    const qreal scale = shown_.devicePixelRatio();
    for (const TRect& band : changed_) {
        ConvertArea(picture, scale, shown_, ScreenAreaOf(band, scale, shown_));
    }
}

// The window's buffer when this repaint goes straight into it, as an image Qt paints the window
// into at one buffer pixel per layout pixel, with where the image's (0, 0) lies in it; null
// when the repaint goes elsewhere (a grab, a rendering into a picture) or through a painter
// of its own.
QImage* TImageView::WindowBufferPaintedInto(QPoint& offset) const {
    QPoint redirection;
    QPaintDevice* device = redirected(&redirection);
    if (device == nullptr || sharedPainter() != nullptr) {
        return nullptr;
    }
    QBackingStore* store = window()->backingStore();
    if (store == nullptr || store->paintDevice() != device ||
        device->devType() != QInternal::Image) {
        return nullptr;
    }
    auto* buffer = static_cast<QImage*>(device);
    if (buffer->devicePixelRatio() != 1.0 || !TakesRgb32(buffer->format()) ||
        !buffer->isDetached()) {
        return nullptr;
    }
    offset = -redirection;
    return buffer;
}

// Whether the coming repaint can take the picture's pixels straight into the window's buffer,
// as far as can be told before it begins.
bool TImageView::WindowBufferTakesPixels() const {
    if (devicePixelRatioF() != 1.0) {
        return false;
    }
    QBackingStore* store = window()->backingStore();
    QPaintDevice* device = store != nullptr ? store->paintDevice() : nullptr;
    return device != nullptr && device->devType() == QInternal::Image &&
           TakesRgb32(static_cast<QImage*>(device)->format());
}

void TImageView::paintEvent(QPaintEvent* event) {
    if (image_ == nullptr || !image_->HasPicture()) {
        return;
    }
    const TBitmap& picture = image_->Picture();
    if (picture.Width() == 0 || picture.Height() == 0) {
        return;
    }
    const bool whole = event->region().rectCount() == 1 && event->rect().contains(rect());
    const qreal scale = devicePixelRatioF();
    QPoint offset;
    if (QImage* buffer = scale == 1.0 ? WindowBufferPaintedInto(offset) : nullptr) {
        // Only the pixels to repaint, converted where the window keeps them: no painter to set
        // up and no second copy through the form kept for other repaints.
        const QRect shownArea =
            QRect(0, 0, picture.Width(), picture.Height()) & buffer->rect().translated(-offset);
        for (const QRect& each : event->region()) {
            const QRect area = each & shownArea;
            if (!area.isEmpty()) {
                ConvertInto(picture, *buffer, area, offset);
            }
        }
        shownWidth_ = picture.Width();
        shownHeight_ = picture.Height();
        shownBehind_ = true;
        if (whole) {
            changed_.clear();
        }
        return;
    }
    if (shown_.isNull() || shown_.devicePixelRatio() != scale || picture.Width() != shownWidth_ ||
        picture.Height() != shownHeight_ || shownBehind_) {
        shownWidth_ = picture.Width();
        shownHeight_ = picture.Height();
        shown_ = QImage(static_cast<int>(std::ceil(shownWidth_ * scale)),
                        static_cast<int>(std::ceil(shownHeight_ * scale)), QImage::Format_RGB32);
        ConvertArea(picture, scale, shown_, shown_.rect());
        shown_.setDevicePixelRatio(scale);
        shownBehind_ = false;
    } else {
        // A repaint Qt began before the request (an expose): the bands stay to be asked for
        // unless this repaint covers the whole image.
        ConvertChanged();
    }
    if (whole) {
        changed_.clear();
    }
    // The painter is clipped to what needs repainting; the rest of the window stays.
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(QPoint(0, 0), shown_);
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
        picture_->OnChange = [view = QPointer<TImageView>(Impl().As<TImageView>()),
                              picture = picture_.get()](const TRect& changed) {
            if (view != nullptr) {
                view->PictureChanged(*picture, changed);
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
