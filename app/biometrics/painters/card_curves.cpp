#include "biometrics/painters/card_curves.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <cstring>
#include <optional>

namespace tarvex::biometrics
{

namespace
{

// Device pixels before the last frame's end that are cleared and stroked again, beyond the pen's
// width and one value's step: room for the antialiased edge of the last stroke's round cap.
constexpr int kCardRestroke = 3;

} // namespace

bool CardCurve::operator==(const CardCurve& other) const
{
    // The same shared data: a window's values never change once it is made.
    return values.constData() == other.values.constData() && values.size() == other.values.size()
        && breakIndex == other.breakIndex && fs == other.fs && pen == other.pen && minimum == other.minimum
        && maximum == other.maximum && row == other.row && usable == other.usable && band == other.band;
}

QPainterPath cardCurvePath(const CardCurve& curve, const CardAxis& axis, double playhead, double fromX)
{
    QPainterPath path;
    const QList<double>& values = curve.values;
    const double span = curve.maximum - curve.minimum;
    bool started = false;
    // The last value left of fromX, where the path begins so that its first segment reaches fromX.
    std::optional<QPointF> before;
    for (qsizetype j = 0; j < values.size(); ++j) {
        const double t = (j - curve.breakIndex) / curve.fs;
        if (t < -10 || t > 5) {
            continue;
        }
        if (t > playhead) {
            break;
        }
        const double d = std::clamp((values[j] - curve.minimum) / span, 0.0, 1.0);
        const QPointF point(axis.x(t), curve.row.bottom() - d * curve.usable * 0.92);
        if (point.x() < fromX) {
            before = point;
            continue;
        }
        if (started) {
            path.lineTo(point);
        } else {
            path.moveTo(before.value_or(point));
            if (before) {
                path.lineTo(point);
            }
            started = true;
        }
    }
    return path;
}

void strokeCardCurve(QPainter& painter, const CardCurve& curve, const CardAxis& axis, double playhead)
{
    const QPainterPath path = cardCurvePath(curve, axis, playhead);
    if (path.isEmpty()) {
        return;
    }
    painter.setPen(curve.pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
}

void KeptCardCurves::update(
    const QList<CardCurve>& curves, const CardAxis& axis, QSizeF size, double ratio, double playhead)
{
    const bool same = !m_picture.isNull() && size == m_size && ratio == m_ratio && axis.left == m_axis.left
        && axis.width == m_axis.width && curves == m_curves;
    if (!same || playhead < m_playhead) {
        m_curves = curves;
        m_axis = axis;
        m_size = size;
        m_ratio = ratio;
        strokeWhole(playhead);
    } else if (playhead > m_playhead) {
        extend(playhead);
    }
    m_playhead = playhead;
}

void KeptCardCurves::draw(QPainter& painter) const
{
    if (!m_picture.isNull()) {
        painter.drawImage(QPointF(0, 0), m_picture);
    }
}

void KeptCardCurves::strokeWhole(double playhead)
{
    const QSize pixels(std::max(1, int(std::ceil(m_size.width() * m_ratio))),
        std::max(1, int(std::ceil(m_size.height() * m_ratio))));
    m_picture = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    m_picture.setDevicePixelRatio(m_ratio);
    m_picture.fill(Qt::transparent);
    QPainter painter(&m_picture);
    painter.setRenderHint(QPainter::Antialiasing, true);
    for (const CardCurve& curve : std::as_const(m_curves)) {
        painter.setClipRect(curve.band);
        strokeCardCurve(painter, curve, m_axis, playhead);
    }
    ++m_wholeStrokes;
}

void KeptCardCurves::extend(double playhead)
{
    // Where the last frame's curves may end: one value's step before its playhead, and the pen's
    // width beyond that for the end's cap.
    double step = 0;
    double pen = 0;
    for (const CardCurve& curve : std::as_const(m_curves)) {
        step = std::max(step, m_axis.width / 15 / curve.fs);
        pen = std::max(pen, curve.pen.widthF());
    }
    const int clearFrom
        = std::max(0, int(std::floor((m_axis.x(m_playhead) - step - pen) * m_ratio)) - kCardRestroke);
    const int columns = m_picture.width();
    if (clearFrom >= columns) {
        return;
    }
    for (int y = 0; y < m_picture.height(); ++y) {
        std::memset(m_picture.scanLine(y) + qsizetype(clearFrom) * 4, 0, std::size_t(columns - clearFrom) * 4);
    }
    const double clearX = double(clearFrom) / m_ratio;
    // Every segment that reaches into the cleared columns, with its antialiased edge.
    const double fromX = clearX - pen - 2.0 / m_ratio;
    QPainter painter(&m_picture);
    painter.setRenderHint(QPainter::Antialiasing, true);
    for (const CardCurve& curve : std::as_const(m_curves)) {
        painter.setClipRect(curve.band.intersected(QRectF(QPointF(clearX, 0), QPointF(m_size.width(), m_size.height()))));
        const QPainterPath path = cardCurvePath(curve, m_axis, playhead, fromX);
        if (path.isEmpty()) {
            continue;
        }
        painter.setPen(curve.pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(path);
    }
    ++m_extendedFrames;
}

} // namespace tarvex::biometrics
