#pragma once

#include <QColor>
#include <QHash>
#include <QImage>
#include <QRect>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace tarvex::test
{

inline double relativeLuminance(const QColor& colour)
{
    const auto channel = [](int value) {
        const double v = value / 255.0;
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(colour.red()) + 0.7152 * channel(colour.green())
        + 0.0722 * channel(colour.blue());
}

// How often each colour is drawn inside rect of a picture (in the picture's own coordinates, before
// its device pixel ratio). Watched windows are judged widget by widget on every look, so the rows are
// read straight from the picture's lines and a run of one colour is counted at once.
inline QHash<QRgb, int> pictureColoursWithin(const QImage& image, const QRect& rect)
{
    const QRect area = rect.intersected(QRect(QPoint(0, 0), image.size() / image.devicePixelRatio()));
    const qreal ratio = image.devicePixelRatio();
    const QImage::Format format = image.format();
    const bool plain = format == QImage::Format_RGB32 || format == QImage::Format_ARGB32;
    const bool premultiplied = format == QImage::Format_ARGB32_Premultiplied;
    QHash<QRgb, int> counts;
    const int left = qRound(area.left() * ratio);
    const int right = qRound((area.right() + 1) * ratio);
    for (int y = qRound(area.top() * ratio); y < qRound((area.bottom() + 1) * ratio); ++y) {
        const auto* line = plain || premultiplied ? reinterpret_cast<const QRgb*>(image.constScanLine(y)) : nullptr;
        QRgb run = 0;
        int length = 0;
        for (int x = left; x < right; ++x) {
            const QRgb pixel = (plain       ? line[x]
                                   : premultiplied ? qUnpremultiply(line[x])
                                                   : image.pixel(x, y))
                | 0xFF000000u;
            if (length > 0 && pixel != run) {
                counts[run] += length;
                length = 0;
            }
            run = pixel;
            ++length;
        }
        if (length > 0) {
            counts[run] += length;
        }
    }
    return counts;
}

// The face: the commonest of the colours.
inline QColor faceOf(const QHash<QRgb, int>& counts)
{
    QRgb face = 0;
    int most = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > most) {
            most = it.value();
            face = it.key();
        }
    }
    return QColor(face);
}

// The colour inside rect of a picture that stands out most from its face: what a text is drawn in.
inline QColor pictureInkWithin(const QImage& image, const QRect& rect)
{
    const QHash<QRgb, int> counts = pictureColoursWithin(image, rect);
    const double faceLuminance = relativeLuminance(faceOf(counts));
    QRgb ink = 0;
    double best = -1.0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        const double difference = std::abs(relativeLuminance(QColor(it.key())) - faceLuminance);
        if (difference > best) {
            best = difference;
            ink = it.key();
        }
    }
    return QColor(ink);
}

// The contrast ratio (1 to 21) of the text inside area of a picture (in the picture's own
// coordinates, before its device pixel ratio): the face is the commonest colour there, the text
// the pixel that stands out most from it. 4.5 reads as normal text.
inline double pictureContrastWithin(const QImage& image, const QRect& rect)
{
    const QHash<QRgb, int> counts = pictureColoursWithin(image, rect);
    const double faceLuminance = relativeLuminance(faceOf(counts));
    double best = 1.0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        const double l = relativeLuminance(QColor(it.key()));
        best = std::max(best, (std::max(l, faceLuminance) + 0.05) / (std::min(l, faceLuminance) + 0.05));
    }
    return best;
}

// The same for the text inside rect of a widget as drawn (the widget's own coordinates).
inline double drawnContrastWithin(QWidget& widget, const QRect& rect)
{
    return pictureContrastWithin(widget.grab().toImage(), rect);
}

// The same over the whole widget: a button's text against its face.
inline double drawnContrast(QWidget& widget)
{
    return drawnContrastWithin(widget, widget.rect());
}

// The contrast of the sign a field carries at its start (a square as high as the field), as its
// window draws it.
inline double leadingSignContrast(QWidget& field, QWidget& window)
{
    const QRect area(field.mapTo(&window, QPoint(0, 0)), QSize(field.height(), field.height()));
    const QImage drawn = window.grab(area).toImage();
    return pictureContrastWithin(drawn, drawn.rect());
}

} // namespace tarvex::test
