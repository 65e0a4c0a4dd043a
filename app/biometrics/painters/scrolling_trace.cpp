#include "biometrics/painters/scrolling_trace.h"

#include <QPainter>
#include <QPainterPath>
#include <QPaintDevice>

#include <cmath>
#include <cstring>

namespace tarvex::biometrics
{

namespace
{

// Device pixels left of the first new value that are cleared and stroked again: more than the
// pen's half width and its smoothing, so the end of the last stroke (its round cap) is replaced
// by the trace that goes on from there.
constexpr int kRestroke = 4;

QPen tracePen(const QColor& colour, double width)
{
    QPen pen(colour, width);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

// The values from index first on, value i at x = step * i + offset.
void strokeFrom(QPainter& painter, const std::deque<double>& buffer, std::size_t first, double step, double offset,
    const ScrollingTrace::YOf& yOf)
{
    QPainterPath path;
    for (std::size_t i = first; i < buffer.size(); ++i) {
        const QPointF point(step * double(i) + offset, yOf(buffer[i]));
        if (i == first) {
            path.moveTo(point);
        } else {
            path.lineTo(point);
        }
    }
    painter.drawPath(path);
}

} // namespace

void ScrollingTrace::paint(QPainter& painter, QSizeF size, const std::deque<double>& buffer, quint64 revision,
    double scale, const YOf& yOf, const QColor& colour, double width)
{
    const double ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const std::size_t n = buffer.size();
    const quint64 added = revision - m_revision;
    const bool same = size == m_size && ratio == m_ratio && scale == m_scale && n == m_count && colour == m_colour
        && width == m_width && !m_picture.isNull();
    if (n < 2) {
        m_picture = QImage();
    } else if (!same || revision < m_revision || added >= n
        || (added > 0 && !scroll(size, buffer, added, yOf, colour, width))) {
        m_size = size;
        m_ratio = ratio;
        m_scale = scale;
        m_colour = colour;
        m_width = width;
        m_count = n;
        strokeWhole(size, buffer, yOf, colour, width);
    }
    m_revision = revision;
    if (!m_picture.isNull()) {
        painter.drawImage(QPointF(0, 0), m_picture);
    }
}

void ScrollingTrace::strokeWhole(
    QSizeF size, const std::deque<double>& buffer, const YOf& yOf, const QColor& colour, double width)
{
    const QSize pixels(std::max(1, int(std::ceil(size.width() * m_ratio))), std::max(1, int(std::ceil(size.height() * m_ratio))));
    m_picture = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    m_picture.setDevicePixelRatio(m_ratio);
    m_picture.fill(Qt::transparent);
    m_offset = 0.0;
    QPainter painter(&m_picture);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setClipRect(QRectF(QPointF(0, 0), size));
    painter.setPen(tracePen(colour, width));
    painter.setBrush(Qt::NoBrush);
    strokeFrom(painter, buffer, 0, size.width() / double(buffer.size() - 1), 0.0, yOf);
    ++m_wholeStrokes;
}

bool ScrollingTrace::scroll(
    QSizeF size, const std::deque<double>& buffer, quint64 added, const YOf& yOf, const QColor& colour, double width)
{
    const std::size_t n = buffer.size();
    const double step = size.width() / double(n - 1);
    // The picture moves by a whole number of device pixels; what is left over stays in the offset,
    // within half a pixel, and places the new values.
    const double travel = m_offset * m_ratio + double(added) * step * m_ratio;
    const int shift = int(std::lround(travel));
    const double offset = (travel - double(shift)) / m_ratio;
    const int columns = m_picture.width();
    // The first new value's place, and the cleared band from a few pixels before the last old one.
    const std::size_t lastOld = n - 1 - std::size_t(added);
    const int clearFrom = int(std::floor((step * double(lastOld) + offset) * m_ratio)) - kRestroke;
    if (shift < 0 || shift >= columns || clearFrom < 1) {
        return false;
    }
    const qsizetype keep = qsizetype(columns - shift) * 4;
    for (int y = 0; y < m_picture.height(); ++y) {
        uchar* row = m_picture.scanLine(y);
        std::memmove(row, row + qsizetype(shift) * 4, std::size_t(keep));
        std::memset(row + qsizetype(clearFrom) * 4, 0, std::size_t(qsizetype(columns - clearFrom) * 4));
    }
    m_offset = offset;
    // Stroked from far enough left that every pixel of the cleared band gets the whole trace.
    const double reach = double(kRestroke + 2) / m_ratio + width;
    const double firstX = double(clearFrom) / m_ratio - reach;
    const std::size_t first = firstX <= offset ? 0 : std::min(lastOld, std::size_t(std::floor((firstX - offset) / step)));
    QPainter painter(&m_picture);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setClipRect(QRectF(QPointF(double(clearFrom) / m_ratio, 0), QPointF(size.width(), size.height())));
    painter.setPen(tracePen(colour, width));
    painter.setBrush(Qt::NoBrush);
    strokeFrom(painter, buffer, first, step, offset, yOf);
    ++m_scrolledFrames;
    return true;
}

} // namespace tarvex::biometrics
