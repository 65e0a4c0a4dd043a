/*
 * Draws a pill-shaped clock badge from a timer record and a base size. setTimer stores both and
 * asks for a new layout and a repaint when one of them has changed; the label, time text and
 * colours are worked out from the stored timer at each call. sizeHint and paintEvent step through
 * the same widths from left to right, so a spacing or font changed in one must be changed in the
 * other.
 */
#include "tv/ui/tv_top8_clock_badge.h"

#include "tv/ui/tv_ui_kit.h"

#include <QPainter>
#include <QPainterPath>

namespace tarvex::tv
{

namespace
{

bool clockBadgeSighting(const display_protocol::TvTimerUpdate& timer)
{
    return timer.phase == QLatin1String("SIGHTING");
}

} // namespace

TvClockBadge::TvClockBadge(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("tv_clock_badge"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void TvClockBadge::setTimer(const display_protocol::TvTimerUpdate& timer, double base)
{
    const bool same = timer.elapsed == m_timer.elapsed && timer.duration == m_timer.duration
        && timer.isPaused == m_timer.isPaused && timer.phase == m_timer.phase && base == m_base;
    if (same) {
        return;
    }
    m_timer = timer;
    m_base = base;
    // The text and the pause mark change the width, and the fixed size policy makes the layout
    // follow sizeHint, so it has to be told to ask again.
    updateGeometry();
    update();
}

QString TvClockBadge::label() const
{
    return clockBadgeSighting(m_timer) ? QStringLiteral("SIGHT") : QStringLiteral("MATCH");
}

QColor TvClockBadge::phaseColour() const
{
    return clockBadgeSighting(m_timer) ? tv_colours::blue : tv_colours::green;
}

bool TvClockBadge::timeUp() const
{
    const std::optional<int> left = display_protocol::tvClockSeconds(m_timer);
    // A timer with no duration, or one of 0, has no end to reach and so never counts as run out.
    return m_timer.duration && *m_timer.duration >= 1 && left && *left < 1;
}

QString TvClockBadge::timeText() const
{
    return timeUp() ? QStringLiteral("TIME UP") : display_protocol::tvClockText(m_timer);
}

QColor TvClockBadge::timeColour() const
{
    if (timeUp()) {
        return tv_colours::alarm;
    }
    if (!m_timer.duration || *m_timer.duration < 1) {
        return Qt::white;
    }
    // With a duration set, 300 s left is still white and 299 s is the first value in the accent
    // colour; below 1 s timeUp has already chosen the alarm colour.
    const std::optional<int> left = display_protocol::tvClockSeconds(m_timer);
    return left && *left <= 299 ? tv_colours::accent : QColor(Qt::white);
}

QSize TvClockBadge::sizeHint() const
{
    const QFontMetricsF labelMetrics(tvTextFont(m_base * 0.7, QFont::Bold));
    const QFontMetricsF timeMetrics(tvClockFont(m_base));
    // At a base of 20 this is 12 before the dot, 8 for the dot, gaps of 6 and 8 around the label,
    // and 12 at the end: 46 plus the two texts. A pause adds 18.
    double width = m_base * 0.6 + m_base * 0.4 + 6 + labelMetrics.horizontalAdvance(label()) + 8
        + timeMetrics.horizontalAdvance(timeText()) + m_base * 0.6;
    if (m_timer.isPaused) {
        width += m_base * 0.9;
    }
    return QSize(qCeil(width), qCeil(timeMetrics.height() + m_base * 0.5));
}

void TvClockBadge::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor phase = phaseColour();
    QPainterPath frame;
    // The half-pixel inset centres the 1 px outline on the pixels, so it stays sharp and inside
    // the widget.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    frame.addRoundedRect(box, box.height() / 2, box.height() / 2);
    p.fillPath(frame, tvFaded(phase, 0.15));
    p.setPen(QPen(tvFaded(phase, 0.40), 1));
    p.drawPath(frame);

    const double mid = height() / 2.0;
    double x = m_base * 0.6;
    p.setPen(Qt::NoPen);
    p.setBrush(phase);
    p.drawEllipse(QPointF(x + m_base * 0.2, mid), m_base * 0.2, m_base * 0.2);
    x += m_base * 0.4 + 6;
    const QFont labelFont = tvTextFont(m_base * 0.7, QFont::Bold);
    p.setFont(labelFont);
    p.setPen(phase);
    const QFontMetricsF labelMetrics(labelFont);
    p.drawText(
        QRectF(x, 0, labelMetrics.horizontalAdvance(label()) + 1, height()), Qt::AlignVCenter, label());
    x += labelMetrics.horizontalAdvance(label()) + 8;
    const QFont timeFont = tvClockFont(m_base);
    p.setFont(timeFont);
    p.setPen(timeColour());
    const double timeWidth = QFontMetricsF(timeFont).horizontalAdvance(timeText());
    p.drawText(QRectF(x, 0, timeWidth + 1, height()), Qt::AlignVCenter, timeText());
    // The bars and the gap between them take 0.54 of the base after this 0.3 gap. That fits the
    // 1.5 which sizeHint keeps after the time while paused.
    x += timeWidth + m_base * 0.3;
    if (m_timer.isPaused) {
        // Two bars: the pause mark.
        p.setPen(Qt::NoPen);
        p.setBrush(tv_colours::accent);
        const double bar = m_base * 0.18;
        const double h = m_base * 0.6;
        p.drawRect(QRectF(x, mid - h / 2, bar, h));
        p.drawRect(QRectF(x + bar * 2, mid - h / 2, bar, h));
    }
}

} // namespace tarvex::tv
