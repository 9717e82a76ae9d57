// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ui/smoothed_polygon.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPointF>
#include <vector>

void FillSmoothedPolygon(TArgbImage& target, std::span<const TPointF> corners,
                         const TColorF& colour) {
    const TArgbView view = target.View();
    QImage image(reinterpret_cast<uchar*>(view.Pixels), view.Width, view.Height,
                 static_cast<qsizetype>(view.Stride * 4), QImage::Format_ARGB32_Premultiplied);
    std::vector<QPointF> points;
    points.reserve(corners.size());
    for (const TPointF& corner : corners) {
        points.emplace_back(corner.X, corner.Y);
    }
    QColor brush = QColor::fromRgbF(colour.Red, colour.Green, colour.Blue);
    brush.setAlphaF(colour.Alpha);
    QPainter painter(&image);
    // The source's share replaces the target's rather than going over it: the same pixels on a
    // transparent target, and the toolkit fills such spans on this thread, where going over
    // spreads each batch of spans over its worker threads and waits for them.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(brush);
    painter.drawPolygon(points.data(), static_cast<int>(points.size()));
}
