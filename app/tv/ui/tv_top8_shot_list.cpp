/*
 * Keeps one child row per shot and lays the rows out upward from the bottom edge. setShots drops
 * repeated input, decides whether the flash runs, matches the number of rows to the shots, refills
 * them and then places them. The list owns the single flash animation and lends it to the newest
 * row; the rows paint themselves, and the list paints only its empty state.
 */
#include "tv/ui/tv_top8_shot_list.h"

#include "tv/ui/tv_tile_records.h"
#include "tv/ui/tv_top8_shot_list_row.h"
#include "tv/ui/tv_ui_kit.h"

#include <QEasingCurve>
#include <QPainter>
#include <QPainterPath>

namespace tarvex::tv
{

QString tvShotListText(const display_protocol::TvShot& shot, bool useDecimal)
{
    const QString value
        = useDecimal ? QString::number(shot.decimalScore, 'f', 1) : QString::number(shot.score);
    return shot.isInnerTen ? value + QLatin1Char('x') : value;
}

TvTop8ShotList::TvTop8ShotList(int flashMs, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("tv_top8_shot_list"));
    m_flash.setStartValue(0.0);
    m_flash.setEndValue(1.0);
    m_flash.setDuration(flashMs);
    QEasingCurve easeOut(QEasingCurve::BezierSpline);
    easeOut.addCubicBezierSegment(QPointF(0.0, 0.0), QPointF(0.58, 1.0), QPointF(1.0, 1.0));
    m_flash.setEasingCurve(easeOut);
}

void TvTop8ShotList::setShots(
    const QList<display_protocol::TvShot>& shots, bool useDecimal, const QColor& colour)
{
    // m_set lets the first call through even when it brings an empty list and the default
    // settings.
    if (m_set && useDecimal == m_useDecimal && colour == m_colour && sameTvShots(shots, m_shots)) {
        return;
    }
    const bool first = !m_set;
    m_set = true;
    m_shots = shots;
    m_useDecimal = useDecimal;
    m_colour = colour;
    if (first) {
        // Shots already there at the first call are not news, so they are counted without a flash.
        m_seen = shots.size();
    } else if (shots.size() > m_seen) {
        // The count never falls: a list going from 10 shots to 9 and back to 10 does not flash
        // again, while an 11th does.
        m_seen = shots.size();
        // start() does nothing on a running animation, so it is stopped first to let a quick
        // second shot flash from the beginning.
        m_flash.stop();
        m_flash.start();
    }
    while (m_rows.size() > shots.size()) {
        delete m_rows.takeLast();
    }
    while (m_rows.size() < shots.size()) {
        auto* row = new TvShotListRow(this);
        // The colour may have been set before this row existed.
        if (m_behind) {
            row->setBehind(*m_behind);
        }
        row->show();
        m_rows.append(row);
    }
    for (int i = 0; i < shots.size(); ++i) {
        const bool newest = i == shots.size() - 1;
        // Passing null takes the flash off the row that was newest before.
        m_rows.at(i)->set(
            i + 1, tvShotListText(shots.at(i), useDecimal), newest, colour, newest ? &m_flash : nullptr);
    }
    // New rows have no geometry yet, and no resize event comes to place them.
    place();
    update();
}

void TvTop8ShotList::setBehind(const QColor& behind)
{
    m_behind = behind;
    for (TvShotListRow* row : m_rows) {
        row->setBehind(behind);
    }
}

QList<const TvShotListRow*> TvTop8ShotList::rows() const
{
    return { m_rows.begin(), m_rows.end() };
}

QList<const TvShotListRow*> TvTop8ShotList::visibleRows() const
{
    QList<const TvShotListRow*> shown;
    for (const TvShotListRow* row : m_rows) {
        if (row->isVisibleTo(this)) {
            shown.append(row);
        }
    }
    return shown;
}

void TvTop8ShotList::resizeEvent(QResizeEvent*)
{
    place();
}

double TvTop8ShotList::rowHeight() const
{
    // Six rows fill the height within the limits: 180 gives 30 each, 300 is held at 44 and 60 is
    // raised to 12.
    return std::clamp(height() / 6.0, 12.0, 44.0);
}

void TvTop8ShotList::place()
{
    // Anchored at the bottom: the newest row always in view, the oldest leave at the top.
    const double h = rowHeight();
    double bottom = height();
    for (qsizetype i = m_rows.size() - 1; i >= 0; --i) {
        TvShotListRow* row = m_rows.at(i);
        const double top = bottom - h;
        // The half pixel of slack keeps a row whose top should be exactly 0 but comes out slightly
        // negative from rounding. At a height of 240 six rows of 40 show, and a seventh at -40 is
        // hidden.
        row->setVisible(top >= -0.5);
        row->setGeometry(QRectF(0, top, width(), h).toRect());
        bottom = top;
    }
}

void TvTop8ShotList::paintEvent(QPaintEvent*)
{
    if (!m_shots.isEmpty()) {
        return;
    }
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath box;
    box.addRoundedRect(QRectF(rect()), 8, 8);
    p.fillPath(box, tv_colours::panel);
    p.setFont(tvFiguresFont(rowHeight() * 0.7, false));
    p.setPen(tvFaded(Qt::white, tv_shades::faintest));
    p.drawText(rect(), Qt::AlignCenter, QStringLiteral("—"));
}

} // namespace tarvex::tv
