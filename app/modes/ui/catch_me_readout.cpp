/*
 * Turns one session snapshot into four labels. showRun() rewrites the texts and colours from the
 * session it is given and keeps nothing of it, so the owner has to call it again after each
 * change. The text getters give back what the labels hold, with an empty string for a hidden
 * average or need line.
 */
#include "modes/ui/catch_me_readout.h"

#include "modes/ui/catch_me_lane_colours.h"
#include "solo/views/panel_style.h"

#include <QGridLayout>
#include <QLabel>

namespace tarvex::modes
{

CatchMeReadout::CatchMeReadout(QWidget* parent)
    : QWidget(parent)
    , m_status(solo::styledLabel(
          {}, 13, 700, kCatchMeLaneNearWhite, this, QStringLiteral("solo_catch_me_status_line")))
    , m_need(solo::styledLabel(
          {}, 11, 600, kCatchMeLaneNearWhite, this, QStringLiteral("solo_catch_me_required_avg")))
    , m_average(
          solo::styledLabel({}, 11, 500, kCatchMeLaneGrey, this, QStringLiteral("solo_catch_me_shooter_avg")))
    , m_left(
          solo::styledLabel({}, 11, 600, kCatchMeLaneGrey, this, QStringLiteral("solo_catch_me_shots_left")))
{
    setObjectName(QStringLiteral("solo_catch_me_readout"));
    // Two short rows, so that the control bar keeps room for its own controls.
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(0);
    grid->addWidget(m_status, 0, 0);
    grid->addWidget(m_left, 0, 1);
    grid->addWidget(m_need, 1, 0);
    grid->addWidget(m_average, 1, 1);
}

void CatchMeReadout::showRun(const CatchMeSession& run)
{
    const bool finished = run.isTargetReached || run.isGameOver;
    const QColor pace = catchMeLanePaceColour(paceOf(run));
    // Target reached is tested first, so a run with both flags set reads as reached.
    if (run.isTargetReached) {
        m_status->setText(QStringLiteral("TARGET REACHED!"));
    } else if (run.isGameOver) {
        m_status->setText(QStringLiteral("GAME OVER"));
    } else {
        m_status->setText(QStringLiteral("Total: ") + run.formatScore(run.currentTotal())
            + QStringLiteral(" / ") + run.formatScore(run.targetScore));
    }
    // The pace colour marks the status line once the run is over; until then that line stays near
    // white and the need line carries the colour.
    solo::styleLabel(m_status, 13, 700, finished ? pace : kCatchMeLaneNearWhite);
    // With no shots left there is nothing to average over, so the need line goes, and the
    // shooter's average with it.
    const bool needShown = !finished && run.shotsLeft() > 0;
    m_need->setText(
        QStringLiteral("Need: ") + QString::number(run.requiredAverage(), 'f', 1) + QStringLiteral(" avg"));
    solo::styleLabel(m_need, 11, 600, pace);
    m_need->setVisible(needShown);
    m_average->setText(QStringLiteral("Your avg: ") + QString::number(run.shooterAverage(), 'f', 1));
    // Before the shooter's first shot there is no average to show.
    m_average->setVisible(needShown && run.shooterShots >= 1);
    m_left->setText(QString::number(run.shotsLeft()) + QStringLiteral(" left"));
}

QString CatchMeReadout::statusText() const
{
    return m_status->text();
}

QString CatchMeReadout::needText() const
{
    // The label keeps its text while hidden, so the flag has to be asked first; isHidden() does
    // not depend on the parents being shown.
    return m_need->isHidden() ? QString() : m_need->text();
}

QString CatchMeReadout::averageText() const
{
    return m_average->isHidden() ? QString() : m_average->text();
}

QString CatchMeReadout::leftText() const
{
    return m_left->text();
}

} // namespace tarvex::modes

#include "moc_catch_me_readout.cpp"
