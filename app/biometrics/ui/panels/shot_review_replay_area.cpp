/*
 * Paints the latest shot window card and turns a left click inside it into tapped(). setCard() is
 * the one way in for a card, and paintEvent() draws whatever is held, or nothing before the first
 * one. heartRateText() keeps no state and works from its argument alone.
 */
#include "biometrics/ui/panels/shot_review_replay_area.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace tarvex::biometrics
{

ShotReviewReplayArea::ShotReviewReplayArea(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("shotReviewReplayArea"));
    setMinimumHeight(120);
}

bool ShotReviewReplayArea::setCard(ShotWindowCardPainter card)
{
    // Must be asked before emplace() replaces the held card, since it compares the two. The first
    // card has nothing to compare with and always repaints.
    const bool repaint = !m_card || card.shouldRepaint(*m_card);
    m_card.emplace(std::move(card));
    if (repaint) {
        update();
    }
    return repaint;
}

std::optional<QString> ShotReviewReplayArea::heartRateText(const QList<double>& beatsRel)
{
    QList<double> beats;
    for (const double t : beatsRel) {
        if (t >= -5 && t <= 0) {
            beats.append(t);
        }
    }
    if (beats.size() < 4) {
        return std::nullopt;
    }
    std::sort(beats.begin(), beats.end());
    QList<double> intervals;
    for (qsizetype i = 1; i < beats.size(); ++i) {
        const double ms = (beats[i] - beats[i - 1]) * 1000;
        if (ms >= 300 && ms <= 1500) {
            intervals.append(ms);
        }
    }
    if (intervals.size() < 3) {
        return std::nullopt;
    }
    std::sort(intervals.begin(), intervals.end());
    // With an even count this takes the upper middle: of 790, 800, 810 and 820 it is 810.
    const double median = intervals[intervals.size() / 2];
    return QString::number(std::lround(60000 / median)) + QStringLiteral(" bpm");
}

void ShotReviewReplayArea::paintEvent(QPaintEvent*)
{
    if (!m_card) {
        return;
    }
    QPainter p(this);
    m_card->paint(p, QSizeF(size()));
}

void ShotReviewReplayArea::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        emit tapped();
    }
    event->accept();
}

} // namespace tarvex::biometrics

#include "moc_shot_review_replay_area.cpp"
