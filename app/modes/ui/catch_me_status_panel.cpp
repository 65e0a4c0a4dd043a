/*
 * Shows the stage, the streak and the running score of a lane run in one row. Signals from the
 * display service and the run's service end in refresh(), which reads the run afresh and sets
 * every part. The badges need progress and the readout also needs an active run, so the panel has
 * three looks: empty, badges alone, or badges with figures.
 */
#include "modes/ui/catch_me_status_panel.h"

#include "lane_display/display_state_service.h"
#include "lane_display/ui/lane_mode_views.h"
#include "lane_display/ui/mode_status_panel_mount.h"
#include "modes/challenges/catch_me/solo_catch_me.h"
#include "modes/ui/catch_me_lane_colours.h"
#include "modes/ui/catch_me_readout.h"
#include "modes/ui/historical/lane/lane_chooser_frame.h"
#include "shell/readable_ink.h"
#include "solo/views/panel_style.h"

#include <QHBoxLayout>
#include <QLabel>

namespace tarvex::modes
{

namespace
{

// The tint is the same colour at alpha 40 of 255, about 16 percent. Both values go into one arg()
// call, and %1 serves text and border alike.
void styleStatusBadge(QLabel* badge, const QColor& colour)
{
    badge->setStyleSheet(
        QStringLiteral("QLabel { color: %1; background: %2; border: 1px solid %1; "
                       "border-radius: 8px; padding: 1px 6px; font-size: 12px; font-weight: 700; }")
            .arg(colour.name(), solo::cssColour(QColor(colour.red(), colour.green(), colour.blue(), 40))));
}

// The streak's badge: the frame and tint on the badge, the words and the flame in the colour.
void styleStreakBadge(QWidget* badge, QLabel* flame, QLabel* words, const QColor& colour)
{
    const QColor tint(colour.red(), colour.green(), colour.blue(), 40);
    // The selector names the badge, so the frame does not spread to the labels inside; the object
    // name must therefore be set before the first call.
    badge->setStyleSheet(QStringLiteral("#%1 { background: %2; border: 1px solid %3; border-radius: 8px; }")
                             .arg(badge->objectName(), solo::cssColour(tint), colour.name()));
    words->setStyleSheet(QStringLiteral("QLabel { color: %1; background: transparent; border: none; "
                                        "font-size: 12px; font-weight: 700; }")
                             .arg(colour.name()));
    // The tint lets the surface through, so the flame's ink is worked out against the two
    // together.
    const QColor ink = shell::readableInkOn(colour, shell::shownFace(tint, solo::soloColours::surface));
    flame->setPixmap(shell::kitIcon(shell::KitIcon::flame, ink, 14).pixmap(14, 14));
}

} // namespace

// m_streak takes m_streakBadge as its parent, so the badge member has to be declared first. The
// flame's orange is a start value that styleStreakBadge() replaces.
CatchMeStatusPanel::CatchMeStatusPanel(
    lane_display::DisplayStateService& service, SoloCatchMe& run, QWidget* parent)
    : QWidget(parent)
    , m_run(run)
    , m_stage(new QLabel(this))
    , m_streakBadge(new QWidget(this))
    , m_flame(historical::LaneChooserFrame::addSign(
          nullptr, shell::KitIcon::flame, 14, solo::soloColours::orange))
    , m_streak(new QLabel(m_streakBadge))
    , m_readout(new CatchMeReadout(this))
{
    setObjectName(QStringLiteral("solo_catch_me_status"));
    m_stage->setObjectName(QStringLiteral("solo_catch_me_stage_badge"));
    m_streakBadge->setObjectName(QStringLiteral("solo_catch_me_streak_badge"));
    // Makes a bare QWidget paint the background and frame from its style sheet.
    m_streakBadge->setAttribute(Qt::WA_StyledBackground, true);
    m_flame->setObjectName(QStringLiteral("solo_catch_me_streak_flame"));
    m_streak->setObjectName(QStringLiteral("solo_catch_me_streak_text"));
    auto* badge = new QHBoxLayout(m_streakBadge);
    badge->setContentsMargins(6, 1, 6, 1);
    badge->setSpacing(3);
    badge->addWidget(m_flame);
    badge->addWidget(m_streak);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(m_stage);
    row->addWidget(m_streakBadge);
    row->addWidget(m_readout);
    connect(&service, &lane_display::DisplayStateService::changed, this, &CatchMeStatusPanel::refresh);
    connect(&service, &lane_display::DisplayStateService::stateChanged, this, &CatchMeStatusPanel::refresh);
    connect(&run.service(), &CatchMeService::progressChanged, this, &CatchMeStatusPanel::refresh);
    connect(&run.service(), &CatchMeService::activeSessionChanged, this, &CatchMeStatusPanel::refresh);
    // Needs the object names set above, since the streak badge's style sheet selects by name.
    refresh();
}

void CatchMeStatusPanel::refresh()
{
    const std::optional<CatchMeProgress>& progress = m_run.service().progress();
    // A disposed run or a ladder not yet loaded hides every part; once a live run has progress,
    // the next refresh shows the badges.
    if (m_run.isDisposed() || !progress) {
        m_stage->hide();
        m_streakBadge->hide();
        m_readout->hide();
        return;
    }
    const QColor colour = catchMeLaneStageColour(progress->currentStage);
    m_stage->setText(stageDisplayName(progress->currentStage));
    styleStatusBadge(m_stage, colour);
    // One win of three required reads 1/3.
    m_streak->setText(
        QStringLiteral("%1/%2").arg(progress->currentStreak).arg(requiredStreakFor(progress->currentStage)));
    styleStreakBadge(m_streakBadge, m_flame, m_streak, colour);
    m_stage->show();
    m_streakBadge->show();
    const std::optional<CatchMeSession> run = activeRunOf(m_run);
    if (run) {
        // Filled before it is shown, so old figures do not appear. Without a run the labels keep
        // their last texts, hidden.
        m_readout->showRun(*run);
    }
    m_readout->setVisible(run.has_value());
}

QString CatchMeStatusPanel::stageText() const
{
    return m_stage->isHidden() ? QString() : m_stage->text();
}

QString CatchMeStatusPanel::streakText() const
{
    // Asks the badge, since refresh() hides that and not the text label inside it.
    return m_streakBadge->isHidden() ? QString() : m_streak->text();
}

CatchMeReadout* CatchMeStatusPanel::readout() const
{
    return m_readout->isHidden() ? nullptr : m_readout;
}

void installCatchMeLaneStatusPanel(lane_display::LaneModeViews& views)
{
    views.setStatusPanel(QStringLiteral("catchMe"),
        [](lane_display::DisplayStateService& service, lane_display::LaneModeAdapter& adapter,
            QWidget* parent) -> QWidget* {
            auto* run = dynamic_cast<SoloCatchMe*>(&adapter);
            // Null for an adapter that is not this challenge's run, so no panel is made for it.
            return run != nullptr ? new CatchMeStatusPanel(service, *run, parent) : nullptr;
        });
}

} // namespace tarvex::modes

#include "moc_catch_me_status_panel.cpp"
