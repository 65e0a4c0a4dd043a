/*
 * Mirrors a running challenge on a compact card that hides itself when there is no run to follow.
 * The screen controller's changed signal drives refresh, which looks up the active run and passes
 * it to showRun. That method rewrites the labels and the bar from the run alone, so the card keeps
 * no copy of it. A direct call to showRun lasts only until the next changed signal.
 */
#include "modes/ui/catch_me_tracker_card.h"

#include "modes/challenges/catch_me/catch_me_screen_flow.h"
#include "solo/screen/home_screen_controller.h"
#include "solo/views/panel_style.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace tarvex::modes
{

namespace
{

QColor paceColour(CatchMePace pace)
{
    switch (pace) {
    case CatchMePace::green:
        return solo::soloColours::green;
    case CatchMePace::amber:
        return solo::soloColours::amber;
    // Red leaves the switch for the shared return, which also gives a colour to a value outside
    // the three paces.
    case CatchMePace::red:
        break;
    }
    return solo::soloColours::red;
}

} // namespace

CatchMeTrackerCard::CatchMeTrackerCard(solo::HomeScreenController& screen, QWidget* parent)
    : QWidget(parent)
    , m_screen(screen)
    , m_stage(solo::styledLabel({}, 12, 700, solo::soloColours::text, this, QStringLiteral("catchMeTrackerStage")))
    , m_status(solo::styledLabel({}, 14, 700, solo::soloColours::text, this, QStringLiteral("catchMeTrackerStatus")))
    , m_left(solo::styledLabel({}, 12, 500, solo::soloColours::muted, this, QStringLiteral("catchMeTrackerLeft")))
    , m_progress(new QProgressBar(this))
    , m_need(solo::styledLabel({}, 12, 600, solo::soloColours::text, this, QStringLiteral("catchMeTrackerNeed")))
    , m_yours(solo::styledLabel({}, 12, 500, solo::soloColours::muted, this, QStringLiteral("catchMeTrackerYours")))
{
    setObjectName(QStringLiteral("catchMeTrackerCard"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 6, 8, 6);
    column->setSpacing(4);
    auto* top = new QHBoxLayout;
    top->addWidget(m_stage);
    top->addWidget(m_status, 1);
    top->addWidget(m_left);
    column->addLayout(top);
    // A thousand steps let the bar follow small gains: a fraction of 0.4567 becomes 457, where a
    // range of 100 would round it to 46.
    m_progress->setRange(0, 1000);
    m_progress->setTextVisible(false);
    m_progress->setFixedHeight(6);
    column->addWidget(m_progress);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_need);
    bottom->addStretch(1);
    bottom->addWidget(m_yours);
    column->addLayout(bottom);
    connect(&screen, &solo::HomeScreenController::changed, this, &CatchMeTrackerCard::refresh);
    // No run is read here, so the card stays hidden until a changed signal finds one.
    hide();
}

void CatchMeTrackerCard::refresh()
{
    // The flow is looked up among the screen's children on each change, so it may be created after
    // this card. Without a flow, or with the screen in another mode, the card hides.
    const auto* flow = m_screen.findChild<CatchMeScreenFlow*>();
    showRun(flow && m_screen.state.isCatchMe ? flow->activeRun() : std::nullopt);
}

void CatchMeTrackerCard::showRun(const std::optional<CatchMeSession>& run)
{
    if (!run) {
        hide();
        return;
    }
    const QColor pace = paceColour(paceOf(*run));
    m_stage->setText(stageDisplayName(run->stage));
    solo::styleLabel(m_stage, 12, 700, pace);
    // The target is tested before the end of the run, so a run with both flags set shows the win.
    if (run->isTargetReached) {
        m_status->setText(QStringLiteral("TARGET REACHED!"));
        solo::styleLabel(m_status, 14, 700, solo::soloColours::green);
    } else if (!run->isGameOver) {
        m_status->setText(QStringLiteral("Total: ") + run->formatScore(run->currentTotal()) + QStringLiteral(" / ")
            + run->formatScore(run->targetScore));
        solo::styleLabel(m_status, 14, 700, solo::soloColours::text);
    } else {
        m_status->setText(QStringLiteral("GAME OVER"));
        solo::styleLabel(m_status, 14, 700, solo::soloColours::red);
    }
    m_left->setText(QString::number(run->shotsLeft()) + QStringLiteral(" left"));
    m_progress->setValue(qRound(run->progressFraction() * 1000));
    m_progress->setStyleSheet(QStringLiteral("QProgressBar { background: #21262D; border: none; } "
                                             "QProgressBar::chunk { background: %1; }")
                                  .arg(pace.name()));
    // Once the run is decided or out of shots there is no average left to need. The player's own
    // average also waits for the first shot of their own.
    const bool needShown = !run->isTargetReached && !run->isGameOver && run->shotsLeft() > 0;
    m_need->setVisible(needShown);
    m_yours->setVisible(needShown && run->shooterShots > 0);
    m_need->setText(QStringLiteral("Need: ") + QString::number(run->requiredAverage(), 'f', 1) + QStringLiteral(" avg"));
    solo::styleLabel(m_need, 12, 600, pace);
    m_yours->setText(QStringLiteral("Your avg: ") + QString::number(run->shooterAverage(), 'f', 1));
    show();
}

QString CatchMeTrackerCard::statusText() const
{
    return m_status->text();
}

QString CatchMeTrackerCard::needText() const
{
    // isHidden reads the label's own flag, so the text is available even while the card's window
    // is not on screen.
    return m_need->isHidden() ? QString() : m_need->text();
}

} // namespace tarvex::modes

#include "moc_catch_me_tracker_card.cpp"
