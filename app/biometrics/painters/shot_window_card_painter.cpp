/*
 * Draws a card of three rows, focus, heart and trigger, on one time axis around the shot's break
 * at 0. paint lays out the card, has each row's curves built, and either gives them all to the
 * kept picture or leaves them to be stroked directly; then each row is painted inside its own
 * band. The curve builders and the row painters read the same inputs and must agree on which
 * windows show and how much room the dots take. The playhead holds back marks that lie after it.
 */
#include "biometrics/painters/shot_window_card_painter.h"

#include "shell/readable_ink.h"

#include "biometrics/painters/chart_drawing.h"

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QRectF>

#include <algorithm>
#include <cmath>

namespace tarvex::biometrics
{

namespace
{

const QColor kCardFocusViolet(0x8B, 0x87, 0xF7);
const QColor kCardAlphaBlue(0x3B, 0x82, 0xF6);
const QColor kCardHeartRed(0xFF, 0x52, 0x52);
const QColor kCardTriggerAmber(0xF0, 0xA8, 0x32);
const QColor kCardTitleGrey(0x9E, 0x9E, 0x9E);
// The scale names and "awaiting shot…": a quiet grey, lifted as little as it takes to read on the
// lightest dark panel the card is drawn on (the grey itself read at 3.6 : 1).
const QColor kCardSubtitleGrey = shell::readableInkOn(QColor(0x75, 0x75, 0x75), QColor(0x2A, 0x2A, 0x2A));
const QString kCardAwaiting = QStringLiteral("awaiting shot\u2026");
// 1 - 0.9^6: the smoothing of six 0.1 steps at once.
const double kCardSmoothingAlpha = 1.0 - std::pow(0.9, 6);

// Scales the opacity the colour already has: 0.5 of a colour at 0.6 gives 0.3.
QColor withOpacity(QColor colour, double opacity)
{
    colour.setAlphaF(static_cast<float>(colour.alphaF() * opacity));
    return colour;
}

QPen roundPen(const QColor& colour, double width)
{
    QPen pen(colour, width);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

// Newest full, the one before faint, older ones fainter still.
QPen recencyPen(const QColor& colour, qsizetype fromEnd)
{
    // fromEnd counts back from the newest window, so 0 is the latest shot. Width falls along with
    // opacity, from 2 to 1.5 to 1.
    if (fromEnd == 0) {
        return roundPen(colour, 2);
    }
    if (fromEnd == 1) {
        return roundPen(withOpacity(colour, 0.6), 1.5);
    }
    return roundPen(withOpacity(colour, 0.18), 1);
}

const QList<double>& cachedSmoothed(std::optional<QList<double>>& slot, const QList<double>& values)
{
    // Smooths on the first request and answers from the slot afterwards. The values must not
    // change while the slot is filled, or the old curve comes back.
    if (!slot) {
        slot = ShotWindowCardPainter::smoothed(values);
    }
    return *slot;
}

const QList<double>& smoothedFocus(const FocusShotWindow& window)
{
    // The store belongs to the window and must exist. The reference points into it, so it holds
    // for as long as the store does.
    return cachedSmoothed(window.smoothing->curve, window.curve);
}

const QList<double>& smoothedAlpha(const FocusShotWindow& window)
{
    return cachedSmoothed(window.smoothing->alphaCurve, window.alphaCurve);
}

template <typename Window> bool sameLastWindow(const QList<Window>& now, const QList<Window>& before)
{
    // The counts are compared first because constLast needs a filled list; two empty lists count
    // as the same.
    if (now.size() != before.size()) {
        return false;
    }
    if (now.isEmpty()) {
        return true;
    }
    // The newest shot's time tells a replaced window apart even when the count stays equal, as
    // when the oldest drops out while a new one is added.
    return now.constLast().shotTs == before.constLast().shotTs;
}

} // namespace

// The card's geometry for one paint: the area of the curves and the height of a row. The ticks,
// marker, dots and curves all take their x from its axis, which keeps them aligned.
struct ShotWindowCardPainter::Layout {
    QRectF content;
    double rowHeight = 0;

    double x(double t) const { return axis().x(t); }
    CardAxis axis() const { return { content.left(), content.width() }; }
    QRectF row(int i) const
    {
        // Rows are 8 apart. A content height of 196 gives rows of 60 that start 0, 68 and 136
        // below its top, and the last ends at 196.
        return { content.left(), content.top() + i * (rowHeight + 8), content.width(), rowHeight };
    }
};

// Without a kept picture each paint strokes the curves itself.
ShotWindowCardPainter::ShotWindowCardPainter(Inputs inputs)
    : m_inputs(std::move(inputs))
{
}

// The kept picture is shared, so it can outlive this painter and serve the next one.
ShotWindowCardPainter::ShotWindowCardPainter(Inputs inputs, std::shared_ptr<KeptCardCurves> kept)
    : m_inputs(std::move(inputs))
    , m_kept(std::move(kept))
{
}

// Smooths forwards and then backwards over the result. A single pass would lag behind the signal
// and shift its features to the right; the second pass lags the other way and makes up for it.
QList<double> ShotWindowCardPainter::smoothed(const QList<double>& values)
{
    // With fewer than two values there is nothing to smooth, and the seeds below need at least
    // one.
    if (values.size() < 2) {
        return values;
    }
    const qsizetype n = values.size();
    QList<double> forward(n);
    double e = values[0];
    for (qsizetype j = 0; j < n; ++j) {
        // Each step goes about 0.469 of the way to the next value, as 0.9^6 is 0.531. Starting
        // from the first value leaves it unchanged: 0 and 10 become 0 and 4.69.
        e += kCardSmoothingAlpha * (values[j] - e);
        forward[j] = e;
    }
    QList<double> out(n);
    double g = forward[n - 1];
    for (qsizetype j = n - 1; j >= 0; --j) {
        // Seeded with the last forward value and run to the front: 0 and 4.69 become 2.49 and
        // 4.69.
        g += kCardSmoothingAlpha * (forward[j] - g);
        out[j] = g;
    }
    return out;
}

bool ShotWindowCardPainter::shouldRepaint(const ShotWindowCardPainter& previous) const
{
    const Inputs& before = previous.m_inputs;
    // These change the picture without a new window: which windows show, how far the curves reach,
    // and how large the text is.
    if (m_inputs.overlay != before.overlay || m_inputs.playhead != before.playhead
        || m_inputs.fontSize != before.fontSize) {
        return true;
    }
    // A newest focus window with another smoothing store is redrawn although its shot's time is
    // the same. The size checks make constLast valid on both lists.
    if (m_inputs.focusWindows.size() == before.focusWindows.size() && !m_inputs.focusWindows.isEmpty()
        && m_inputs.focusWindows.constLast().smoothing != before.focusWindows.constLast().smoothing) {
        return true;
    }
    return !sameLastWindow(m_inputs.focusWindows, before.focusWindows)
        || !sameLastWindow(m_inputs.heartWindows, before.heartWindows)
        || !sameLastWindow(m_inputs.triggerWindows, before.triggerWindows);
}

void ShotWindowCardPainter::paint(QPainter& painter, QSizeF size) const
{
    Layout layout;
    // The 54 on the left hold the row names, the 16 above the marker's label and the 16 below the
    // tick labels.
    layout.content = QRectF(QPointF(54, 16), QPointF(size.width(), size.height() - 16));
    // 16 is the two gaps of 8 between three rows.
    layout.rowHeight = (layout.content.height() - 16) / 3;
    // Too small a card returns here, before the painter's state is saved.
    if (layout.content.width() <= 0 || layout.content.height() <= 0 || layout.rowHeight <= 0) {
        return;
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    // Intersecting keeps whatever clip the caller has set; replacing it could draw outside the
    // caller's area.
    painter.setClipRect(QRectF(QPointF(0, 0), size), Qt::IntersectClip);
    paintAxis(painter, layout);
    // The break is at 0, so a negative playhead has not reached it and the marker waits.
    if (m_inputs.playhead >= 0) {
        paintBreakMarker(painter, layout);
    }
    // Each row keeps its labels and curves inside its own band of the card.
    const auto bandOf = [&](const QRectF& row) { return QRectF(0, row.top(), size.width(), row.height()); };
    RowCurves rows[3];
    rows[0].curves = focusCurves(layout, layout.row(0), bandOf(layout.row(0)));
    rows[1].curves = heartCurves(layout, layout.row(1), bandOf(layout.row(1)));
    rows[2].curves = triggerCurves(layout, layout.row(2), bandOf(layout.row(2)));
    // The kept picture lies on the device's pixels; a painter that scales or moves draws afresh.
    if (m_kept && painter.transform().isIdentity()) {
        const double ratio = painter.device() != nullptr ? painter.device()->devicePixelRatioF() : 1.0;
        // All three rows go into one update because they share one picture; the order of the lists
        // is the order of the rows.
        m_kept->update(rows[0].curves + rows[1].curves + rows[2].curves, layout.axis(), size, ratio,
            m_inputs.playhead);
        // The rows borrow the pointer for this call; m_kept keeps the picture alive meanwhile.
        for (RowCurves& row : rows) {
            row.kept = m_kept.get();
        }
    }
    // Each row needs its own save and restore. Clips intersect, so without the restore the second
    // row's band would meet the first's and leave nothing to draw in.
    const auto clipped = [&](int i, auto paintRow) {
        painter.save();
        painter.setClipRect(bandOf(layout.row(i)), Qt::IntersectClip);
        (this->*paintRow)(painter, layout, layout.row(i), rows[i]);
        painter.restore();
    };
    clipped(0, &ShotWindowCardPainter::paintFocusRow);
    clipped(1, &ShotWindowCardPainter::paintHeartRow);
    clipped(2, &ShotWindowCardPainter::paintTriggerRow);
    painter.restore();
}

void ShotWindowCardPainter::paintAxis(QPainter& painter, const Layout& layout) const
{
    const QRectF& content = layout.content;
    painter.setPen(QPen(withOpacity(Qt::white, 0.12), 1));
    painter.drawLine(QPointF(layout.x(-5), content.top()), QPointF(layout.x(-5), content.bottom()));
    const QFont font = chartFont(painter, m_inputs.fontSize, QFont::Normal);
    painter.setFont(font);
    painter.setPen(kCardTitleGrey);
    // Measured for the painter's own device, so the widths fit the text where it is drawn.
    const QFontMetricsF metrics(font, painter.device());
    const std::pair<double, QString> ticks[] = { { -10, QStringLiteral("-10s") }, { -5, QStringLiteral("-5s") },
        { 0, QStringLiteral("0") }, { 5, QStringLiteral("+5s") } };
    for (const auto& [t, label] : ticks) {
        const double width = metrics.horizontalAdvance(label);
        // Centred on the tick, then pushed inwards where the label would leave the card on either
        // side. The inner max keeps the upper bound from falling below 0 on a narrow card, which
        // std::clamp requires.
        const double left = std::clamp(layout.x(t) - width / 2, 0.0, std::max(0.0, content.right() - width));
        painter.drawText(
            QRectF(left, content.bottom() + 2, width + 1, metrics.height()), Qt::AlignLeft | Qt::AlignTop, label);
    }
}

void ShotWindowCardPainter::paintBreakMarker(QPainter& painter, const Layout& layout) const
{
    const QRectF& content = layout.content;
    const double x0 = layout.x(0);
    drawDashedLine(painter, QPointF(x0, content.top()), QPointF(x0, content.bottom()),
        QPen(withOpacity(Qt::white, 0.55), 1), 4, 4);
    const QFont font = chartFont(painter, m_inputs.fontSize, QFont::Bold);
    painter.setFont(font);
    painter.setPen(Qt::white);
    const QFontMetricsF metrics(font, painter.device());
    const QString label = QStringLiteral("SHOT BREAKS");
    const double width = metrics.horizontalAdvance(label);
    // The label stands right of the line and moves to its left where it would run out. With the
    // line at 300, a width of 90 and an edge at 380, 396 is too far, so it starts at 204.
    const double left = x0 + 6 + width > content.right() ? x0 - 6 - width : x0 + 6;
    painter.drawText(QRectF(left, 1, width + 1, metrics.height()), Qt::AlignLeft | Qt::AlignTop, label);
}

void ShotWindowCardPainter::paintRowHeader(
    QPainter& painter, const QRectF& row, const QString& title, const QString& subtitle) const
{
    const QFont titleFont = chartFont(painter, m_inputs.fontSize, QFont::Bold);
    const QFontMetricsF titleMetrics(titleFont, painter.device());
    painter.setFont(titleFont);
    painter.setPen(kCardTitleGrey);
    // The title is centred on the row and the subtitle hangs below it, so the title stays in place
    // whether or not there is a subtitle.
    const double centre = row.center().y();
    painter.drawText(QRectF(4, centre - titleMetrics.height() / 2, titleMetrics.horizontalAdvance(title) + 1,
                         titleMetrics.height()),
        Qt::AlignLeft | Qt::AlignVCenter, title);
    if (subtitle.isEmpty()) {
        return;
    }
    const QFont subFont = chartFont(painter, 0.9 * m_inputs.fontSize, QFont::Normal);
    const QFontMetricsF subMetrics(subFont, painter.device());
    painter.setFont(subFont);
    painter.setPen(kCardSubtitleGrey);
    painter.drawText(QRectF(4, centre + titleMetrics.height() / 2 + 1, subMetrics.horizontalAdvance(subtitle) + 1,
                         subMetrics.height()),
        Qt::AlignLeft | Qt::AlignTop, subtitle);
}

void ShotWindowCardPainter::paintAwaiting(QPainter& painter, const QRectF& row) const
{
    painter.setFont(chartFont(painter, m_inputs.fontSize, QFont::Normal));
    painter.setPen(kCardSubtitleGrey);
    painter.drawText(row, Qt::AlignCenter, kCardAwaiting);
}

// Packs values with their time base, scale, pen and place for later stroking; nothing is drawn
// here. A result of nullopt means there is no curve to show.
std::optional<CardCurve> ShotWindowCardPainter::curveOf(const QRectF& row, const QRectF& band,
    const QList<double>& values, int breakIndex, double fs, const QPen& stroke,
    std::optional<std::pair<double, double>> fixedRange, double reserve) const
{
    const qsizetype n = values.size();
    // One value makes no line, and without a positive rate the values have no spacing in time.
    if (n < 2 || fs <= 0) {
        return std::nullopt;
    }
    double maximum = 0;
    double minimum = 0;
    if (fixedRange) {
        // The pair is given as maximum first, then minimum; swapping them would turn the range
        // upside down.
        std::tie(maximum, minimum) = *fixedRange;
    } else {
        // With no fixed range the curve is scaled to its own extremes. The size check above makes
        // both iterators valid.
        const auto [low, high] = std::minmax_element(values.cbegin(), values.cend());
        maximum = *high;
        minimum = *low;
    }
    const double span = maximum - minimum;
    // A flat signal has no height to stretch over the row and gives no curve.
    if (span == 0 || std::abs(span) < 1e-6) {
        return std::nullopt;
    }
    CardCurve curve;
    curve.values = values;
    curve.breakIndex = breakIndex;
    curve.fs = fs;
    curve.pen = stroke;
    curve.minimum = minimum;
    curve.maximum = maximum;
    curve.row = row;
    // The reserve is height the curve leaves free: a row of 60 with a reserve of 12 leaves 48. A
    // reserve larger than the row leaves 0 instead of a negative height.
    curve.usable = std::clamp(row.height() - reserve, 0.0, row.height());
    curve.band = band;
    return curve;
}

void ShotWindowCardPainter::paintCurves(QPainter& painter, const Layout& layout, const RowCurves& curves) const
{
    // The picture holds the curves of all three rows, and the clip set by paint lets just this
    // row's band through. A row without curves has nothing to fetch.
    if (curves.kept != nullptr) {
        if (!curves.curves.isEmpty()) {
            curves.kept->draw(painter);
        }
        return;
    }
    for (const CardCurve& curve : curves.curves) {
        strokeCardCurve(painter, curve, layout.axis(), m_inputs.playhead);
    }
}

void ShotWindowCardPainter::paintDots(QPainter& painter, const Layout& layout, const QList<double>& times, double y,
    double radius, const QColor& colour) const
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    for (const double t : times) {
        // Dots stay on the axis, from -10 to 5, and appear once the playhead reaches them: at a
        // playhead of 2, a dot at 3 is still missing.
        if (t >= -10 && t <= 5 && t <= m_inputs.playhead) {
            painter.drawEllipse(QPointF(layout.x(t), y), radius, radius);
        }
    }
    // Curves drawn after the dots must not be filled.
    painter.setBrush(Qt::NoBrush);
}

FocusRange ShotWindowCardPainter::focusRange() const
{
    QList<double> all;
    // Takes in all the windows, even those hidden without the overlay, so switching the overlay
    // does not change the scale. The curves and the row's subtitle both use this range and so
    // agree.
    for (const FocusShotWindow& window : m_inputs.focusWindows) {
        all += smoothedFocus(window);
    }
    return focusDisplayRange(all);
}

QList<CardCurve> ShotWindowCardPainter::focusCurves(const Layout&, const QRectF& row, const QRectF& band) const
{
    QList<CardCurve> curves;
    const QList<FocusShotWindow>& windows = m_inputs.focusWindows;
    if (windows.isEmpty()) {
        return curves;
    }
    const FocusRange range = focusRange();
    const auto add = [&curves](std::optional<CardCurve> curve) {
        if (curve) {
            curves.append(*curve);
        }
    };
    // Without the overlay just the last window counts. With it, windows go in oldest first and are
    // stroked in that order, which puts the newest on top.
    const qsizetype first = m_inputs.overlay ? 0 : windows.size() - 1;
    for (qsizetype i = first; i < windows.size(); ++i) {
        add(curveOf(row, band, smoothedFocus(windows[i]), windows[i].breakIndex, 10,
            recencyPen(kCardFocusViolet, windows.size() - 1 - i), std::pair { range.maximum, range.minimum }, 12));
    }
    const FocusShotWindow& newest = windows.constLast();
    // Alpha is shown for the newest window alone, on a fixed scale of 0 to 40 that matches the
    // label paintFocusRow writes.
    add(curveOf(row, band, smoothedAlpha(newest), newest.breakIndex, 10, roundPen(kCardAlphaBlue, 1.4),
        std::pair { 40.0, 0.0 }, 12));
    return curves;
}

QList<CardCurve> ShotWindowCardPainter::heartCurves(const Layout&, const QRectF& row, const QRectF& band) const
{
    const QList<EcgShotWindow>& windows = m_inputs.heartWindows;
    if (windows.isEmpty()) {
        return {};
    }
    const EcgShotWindow& newest = windows.constLast();
    // Counts the older windows whose beats get a line of dots of their own; paintHeartRow must
    // count them the same way.
    const qsizetype previous = m_inputs.overlay && windows.size() >= 2 ? windows.size() - 1 : 0;
    // Each older window takes 6 more from the curve's height: three windows in the overlay reserve
    // 12 + 12 = 24.
    const std::optional<CardCurve> curve = curveOf(row, band, newest.samples, newest.breakIndex, newest.fs,
        roundPen(kCardHeartRed, 1.6), {}, 12 + 6.0 * previous);
    return curve ? QList<CardCurve> { *curve } : QList<CardCurve> {};
}

QList<CardCurve> ShotWindowCardPainter::triggerCurves(const Layout&, const QRectF& row, const QRectF& band) const
{
    QList<CardCurve> curves;
    const QList<EmgShotWindow>& windows = m_inputs.triggerWindows;
    const qsizetype first = m_inputs.overlay ? 0 : windows.size() - 1;
    // An empty list without the overlay makes first -1; raised to 0, the loop ends before it
    // starts.
    for (qsizetype i = std::max<qsizetype>(0, first); i < windows.size(); ++i) {
        // No fixed range is given, so each envelope fills the row by its own extremes, and heights
        // do not compare between shots.
        if (const std::optional<CardCurve> curve = curveOf(row, band, windows[i].envelope, windows[i].breakIndex,
                windows[i].fs, recencyPen(kCardTriggerAmber, windows.size() - 1 - i), {}, 12)) {
            curves.append(*curve);
        }
    }
    return curves;
}

void ShotWindowCardPainter::paintFocusRow(
    QPainter& painter, const Layout& layout, const QRectF& row, const RowCurves& curves) const
{
    const QList<FocusShotWindow>& windows = m_inputs.focusWindows;
    const FocusRange range = focusRange();
    // The header comes before the check for windows, so a waiting row still shows its name.
    paintRowHeader(painter, row, QStringLiteral("FOCUS"), QStringLiteral("0-%1").arg(std::lround(range.maximum)));
    if (windows.isEmpty()) {
        paintAwaiting(painter, row);
        return;
    }
    paintCurves(painter, layout, curves);
    const FocusShotWindow& newest = windows.constLast();
    const QFont font = chartFont(painter, m_inputs.fontSize, QFont::Normal);
    const QFontMetricsF metrics(font, painter.device());
    painter.setFont(font);
    painter.setPen(kCardAlphaBlue);
    const QString scale = QStringLiteral("a 0-40");
    painter.drawText(
        QRectF(4, row.bottom() - metrics.height(), metrics.horizontalAdvance(scale) + 1, metrics.height()),
        Qt::AlignLeft | Qt::AlignBottom, scale);
    // The dots span 2.5 to 7.5 below the row's top, within the 12 the focus curves leave free.
    paintDots(painter, layout, newest.blinksRel, row.top() + 5, 2.5, kCardFocusViolet);
}

void ShotWindowCardPainter::paintHeartRow(
    QPainter& painter, const Layout& layout, const QRectF& row, const RowCurves& curves) const
{
    paintRowHeader(painter, row, QStringLiteral("HEART"), {});
    // Shown even while the row still waits for its first window.
    if (m_inputs.heartRateText) {
        const QFont font = chartFont(painter, 1.5 * m_inputs.fontSize, QFont::Bold);
        const QFontMetricsF metrics(font, painter.device());
        painter.setFont(font);
        painter.setPen(kCardHeartRed);
        const double width = metrics.horizontalAdvance(*m_inputs.heartRateText);
        painter.drawText(QRectF(layout.content.right() - 4 - width, row.top(), width + 1, metrics.height()),
            Qt::AlignRight | Qt::AlignTop, *m_inputs.heartRateText);
    }
    const QList<EcgShotWindow>& windows = m_inputs.heartWindows;
    if (windows.isEmpty()) {
        paintAwaiting(painter, row);
        return;
    }
    const EcgShotWindow& newest = windows.constLast();
    const qsizetype previous = m_inputs.overlay && windows.size() >= 2 ? windows.size() - 1 : 0;
    paintCurves(painter, layout, curves);
    paintDots(painter, layout, newest.beatsRel, row.top() + 5, 2.2, kCardHeartRed);
    for (qsizetype i = 0; i < previous; ++i) {
        // The newest beats lie 5 below the top and each older window 6 further down, the latest of
        // them nearest. With two older ones, index 1 lies at 11 and index 0 at 17, within the 24
        // reserved by heartCurves.
        paintDots(painter, layout, windows[i].beatsRel, row.top() + 5 + (previous - i) * 6.0, 1.6,
            withOpacity(kCardHeartRed, 0.3));
    }
}

void ShotWindowCardPainter::paintTriggerRow(
    QPainter& painter, const Layout& layout, const QRectF& row, const RowCurves& curves) const
{
    paintRowHeader(painter, row, QStringLiteral("TRIGGER"), {});
    if (m_inputs.triggerWindows.isEmpty()) {
        paintAwaiting(painter, row);
        return;
    }
    paintCurves(painter, layout, curves);
}

} // namespace tarvex::biometrics
