/*
 * Lays out the column beside the target and keeps it in step with the match. The constructor
 * creates the fixed widgets once and connects their signals; refresh() then reads the controller's
 * state and pushes it into them, showing or hiding the rows that depend on the mode and phase.
 * Input travels the other way: most handlers change the controller or its state and call
 * requestUpdate() instead of touching other widgets. The series grid is the exception to the fixed
 * set, as it is created by the first refresh.
 */
#include "solo/screen/solo_mode_hooks.h"
#include "solo/views/solo_side_column.h"

#include "shell/responsive_metrics.h"
#include "shell/ui/frame_ticker.h"
#include "players/player_preference_lookups.h"
#include "solo/screen/course_25m_flow.h"
#include "solo/screen/solo_training_aids.h"
#include "solo/screen/home_screen_controller.h"
#include "solo/screen/solo_finals_controller.h"
#include "solo/screen/solo_mode_engines.h"
#include "solo/views/finals_banner.h"
#include "solo/views/finals_banner_texts.h"
#include "solo/views/panel_style.h"
#include "solo/views/phase_control_row.h"
#include "solo/views/rifle_3p_progress_panel.h"
#include "solo/views/rifle_position_chip.h"
#include "solo/views/toggle_switch.h"
#include "solo/screen/solo_rifle3p_controller.h"
#include "solo/screen/solo_rifle3p_finals_controller.h"
#include "solo/views/score_panel.h"
#include "solo/views/spread_readouts.h"
#include "target/ui/series_grid.h"
#include "training/event_type.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>

namespace tarvex::solo
{

namespace
{

// Side of the square skip icon. It is used both to paint the icon and as the button's icon size,
// so the sign is shown at the size it was drawn.
constexpr int kSkipSign = 18;

} // namespace

// The order of the addWidget() calls is the order on screen, from top to bottom. The rows are
// created before the widgets that take them as parent.
SoloSideColumn::SoloSideColumn(HomeScreenController& controller, shell::FrameTicker* ticker, QWidget* parent)
    : QWidget(parent)
    , m_controller(controller)
    , m_ticker(ticker)
    , m_finalsBanner(new FinalsBanner(this))
    , m_scorePanel(new ScorePanel(this))
    , m_phaseRow(new PhaseControlRow(controller, this))
    , m_rifle3PRow(new QWidget(this))
    , m_progress(new Rifle3PProgressPanel({}, m_rifle3PRow))
    , m_chip(new RiflePositionChip({}, m_rifle3PRow))
    , m_finalsSkip(new QPushButton(this))
    , m_sightingRow(new QWidget(this))
    , m_sightingSwitch(new ToggleSwitch(true, m_sightingRow))
{
    setObjectName(QStringLiteral("sideColumn"));
    auto* side = new QVBoxLayout(this);
    side->setContentsMargins(8, 8, 8, 8);
    side->setSpacing(8);
    side->addWidget(m_scorePanel);
    const SoloModeEngines& engines = controller.modeHooks().engines();
    // The mode is read once, here, so the card belongs to the column for its whole life. An engine
    // may be left unset or return null, and in either case no card is added.
    if (controller.mode() == training::MatchMode::catchMe && engines.catchMeTrackerCard) {
        if (QWidget* tracker = engines.catchMeTrackerCard(controller, this)) {
            side->addWidget(tracker);
        }
    }
    // Both shadow modes share one card factory, with the same two ways of ending up without a
    // card.
    if ((controller.mode() == training::MatchMode::shadowMatch || controller.mode() == training::MatchMode::shadowFinals)
        && engines.shadowRaceCard) {
        if (QWidget* race = engines.shadowRaceCard(controller, this)) {
            side->addWidget(race);
        }
    }
    side->addWidget(m_finalsBanner);
    side->addWidget(m_phaseRow);

    m_rifle3PRow->setObjectName(QStringLiteral("rifle3PRow"));
    auto* rifleRow = new QHBoxLayout(m_rifle3PRow);
    rifleRow->setContentsMargins(0, 0, 0, 0);
    // The progress panel takes the spare width, while the chip keeps its own size.
    rifleRow->addWidget(m_progress, 1);
    rifleRow->addWidget(m_chip, 0, Qt::AlignVCenter);
    side->addWidget(m_rifle3PRow);

    m_finalsSkip->setObjectName(QStringLiteral("finalsSkipButton"));
    m_finalsSkip->setCursor(Qt::PointingHandCursor);
    m_finalsSkip->setStyleSheet(
        QStringLiteral("background: #21262D; color: white; border: none; border-radius: 8px; padding: 8px 10px;"));
    side->addWidget(m_finalsSkip);

    m_sightingRow->setObjectName(QStringLiteral("showSightingShotsRow"));
    auto* sightingRow = new QHBoxLayout(m_sightingRow);
    sightingRow->setContentsMargins(4, 0, 4, 0);
    sightingRow->addWidget(styledLabel(QStringLiteral("Show Sighting Shots"), 13, 500, soloColours::text, m_sightingRow,
        QStringLiteral("showSightingShotsLabel")));
    sightingRow->addStretch();
    m_sightingSwitch->setObjectName(QStringLiteral("showSightingShotsSwitch"));
    sightingRow->addWidget(m_sightingSwitch);
    side->addWidget(m_sightingRow);

    // Chooses the controller by the same test as refreshFinalsSkip(), so the press acts on the
    // phase the button's text was chosen for. Three-positions finals can skip only the kneeling
    // sighting here; other finals skip their current phase.
    connect(m_finalsSkip, &QPushButton::clicked, this, [this] {
        if (m_controller.state.isRifle3PFinals) {
            if (SoloRifle3PFinalsController* finals = m_controller.rifle3PFinalsController()) {
                finals->skipKneelingSighting();
            }
        } else if (SoloFinalsController* finals = m_controller.finalsController()) {
            finals->skipPhaseManually();
        }
        // Requested even when no finals controller was found, so the button is brought back in
        // line with the state.
        m_controller.requestUpdate();
    });
    connect(m_sightingSwitch, &QAbstractButton::toggled, this, [this](bool on) {
        // Only a real change is stored and followed by an update, so a value that already matches
        // the state costs nothing.
        if (m_controller.state.showSightingShots != on) {
            m_controller.state.showSightingShots = on;
            m_controller.requestUpdate();
        }
    });

    connect(m_scorePanel, &ScorePanel::decimalScoringToggled, this, [this](bool on) {
        m_controller.state.decimalScoring = on;
        m_controller.requestUpdate();
    });
    // Unlike the other switches, the totals choice is not written to the controller's state: it is
    // passed on as this widget's own signal, and refresh() receives the value as showTotals.
    connect(m_scorePanel, &ScorePanel::totalsToggled, this, &SoloSideColumn::totalsToggled);
    connect(m_scorePanel, &ScorePanel::analysisToggled, this, [this](bool on) {
        m_controller.state.showAnalysis = on;
        m_controller.requestUpdate();
    });
    // The FT switch runs the training controls' follow-through step: the target, the log line and
    // the player's stored duration.
    connect(m_scorePanel, &ScorePanel::followThroughToggled, this, [this](bool on) {
        // The step is asynchronous, and the handler returns without waiting for its end. The empty
        // callback is there because nothing remains to be done here afterwards.
        QCoro::connect(m_controller.trainingAids().setFollowThrough(on), this, [] {});
    });
}

// Can be called repeatedly: it rebuilds each input from the current state and does not rely on
// what the previous call left. Rows that do not apply are hidden, not removed.
void SoloSideColumn::refresh(QSizeF screenSize, bool showTotals)
{
    const HomeScreenState& state = m_controller.state;
    const training::MatchMode mode = m_controller.mode();
    const auto metrics = shell::ResponsiveMetrics::of(screenSize);

    // Stays empty outside finals, in three-positions finals and when there is no finals
    // controller; setText() is still called then, so an earlier banner text does not linger.
    std::optional<QString> banner;
    if (training::isFinalsMode(mode) && !state.isRifle3PFinals) {
        if (SoloFinalsController* finals = m_controller.finalsController()) {
            IssfFinalsStage stage;
            stage.phase = finals->phase();
            stage.seriesIndex = state.currentSeriesIndex;
            // With no series at this index, as before the first one is added, the shot count keeps
            // its default.
            if (state.currentSeriesIndex < state.series.size()) {
                stage.shotsInSeries = static_cast<int>(state.series[state.currentSeriesIndex].shots.size());
            }
            banner = issfFinalsBannerText(stage);
        }
    }
    m_finalsBanner->setText(banner);

    ScorePanelData data;
    data.decimalScoring = state.decimalScoring;
    data.showTotals = showTotals;
    data.showAnalysis = state.showAnalysis;
    data.spreadMode = state.isTxSpread;
    data.trainerMode = state.isTXTrainerMode;
    data.catchMe = state.isCatchMe;
    data.catchMeTarget = state.catchMeTargetScore;
    // Null when there is no 25 m flow, which counts as not being a 25 m event. The follow-through
    // switch needs all four conditions: a connected target, no 25 m event, no active competition
    // lane and a selected player.
    const Course25mFlow* course = m_controller.course25mFlow();
    data.followThroughShown = state.isConnected && !(course && course->is25mEvent())
        && !state.competitionLaneState.active && state.selectedPlayer.has_value();
    data.followThroughOn = state.trainingAidState.followThrough;
    data.followThroughSeconds = state.selectedPlayer
        ? players::playerTrainingPreferences(*state.selectedPlayer).followThroughDuration
        : 0;
    data.player = m_controller.presetPlayer();
    // Derived from what is left: a preset of 60 shots with 48 remaining gives 12 fired.
    data.shotsFired = m_controller.preset().shotCount - state.shotsRemaining;
    data.shotCount = m_controller.preset().shotCount;
    data.totalScore = state.totalScore;
    data.totalDecimalScore = state.totalDecimalScore;
    if (state.isTxSpread) {
        // The run may be missing. The group size is then worked out from an empty shot list and
        // the series, and the threshold stays unset.
        const auto run = m_controller.modeHooks().txSpreadState(m_controller);
        data.groupSizeMm = currentGroupSize(spreadShots(run ? run->shots : QList<training::Shot> {}, state.series));
        data.spreadThresholdMm = run ? run->threshold : std::nullopt;
    }
    if (state.isTXTrainerMode) {
        // When the trainer has no minimum to give, data.minScore stays unset.
        if (const auto trainer = m_controller.modeHooks().txTrainerMinimum(m_controller)) {
            MinScoreReadout::Inputs readout;
            readout.event = trainer->event;
            readout.minimum = trainer->minimum;
            readout.championTotal = trainer->championTotal;
            // Before the first shot there is no last score, and the readout keeps its default.
            if (state.lastShot) {
                readout.lastDecimalScore = state.lastShot->decimalScore;
            }
            data.minScore = readout;
        }
    }
    // Large displays get full size whatever their sides. Otherwise a shortest side of 700 gives
    // 0.9 and one of 599 gives 0.8.
    data.scale = metrics.isLargeDisplay() ? 1.0 : (metrics.shortestSide() >= 600 ? 0.9 : 0.8);
    m_scorePanel->setData(data);
    refreshRifle3PRow();
    refreshFinalsSkip();
    refreshSightingSwitch(screenSize);
    refreshSeriesGrid(screenSize, showTotals);
}

void SoloSideColumn::refreshRifle3PRow()
{
    // Both the match flag and the controller are needed; if either is missing the row is hidden
    // and its widgets keep their last inputs unseen.
    SoloRifle3PController* rifle = m_controller.state.isRifle3PMatch ? m_controller.rifle3PController() : nullptr;
    m_rifle3PRow->setVisible(rifle != nullptr);
    if (!rifle) {
        return;
    }
    // Copied once so that the panel and the chip describe the same moment.
    const Rifle3PState current = rifle->state();
    // The values are matched by position, and the two lists differ: the panel takes the match
    // total where the chip takes the phase after the position. Reordering the fields of either
    // Inputs type would need the same change here.
    m_progress->setInputs({ current.currentPosition, current.shotsInPosition, current.totalMatchShots,
        current.isInitialSighting, current.targetShotsPerPosition });
    m_chip->setInputs({ current.currentPosition, current.currentPhase, current.shotsInPosition,
        current.isInitialSighting, current.targetShotsPerPosition });
}

// The text decides everything: while it is unset the button is hidden. It is set only in kneeling
// sighting for three-positions finals and in the sighting phase for other finals.
void SoloSideColumn::refreshFinalsSkip()
{
    std::optional<QString> text;
    QIcon sign;
    if (training::isFinalsMode(m_controller.mode())) {
        if (m_controller.state.isRifle3PFinals) {
            const SoloRifle3PFinalsController* finals = m_controller.rifle3PFinalsController();
            if (finals && finals->phase() == training::Finals3PPhase::kneelingSighting) {
                text = QStringLiteral("Skip Sighting");
            }
        } else if (const SoloFinalsController* finals = m_controller.finalsController();
                   finals && finals->phase() == FinalsPhase::sighting) {
            // The kit's painted skip sign: the range machine's fonts draw the media key character in
            // colour or as an empty box.
            text = QStringLiteral("Skip Phase");
            sign = shell::kitIcon(shell::KitIcon::skipNext, Qt::white, kSkipSign);
        }
    }
    // In the cases without a sign this is an empty icon, which clears one left by an earlier
    // refresh.
    m_finalsSkip->setIcon(sign);
    m_finalsSkip->setIconSize(QSize(kSkipSign, kSkipSign));
    m_finalsSkip->setText(text.value_or(QString()));
    m_finalsSkip->setVisible(text.has_value());
}

void SoloSideColumn::refreshSightingSwitch(QSizeF screenSize)
{
    const HomeScreenState& state = m_controller.state;
    // The range test comes first, so an empty series list or an index outside it hides the row
    // instead of reading a series that is not there.
    const bool sightingShots = state.currentSeriesIndex >= 0 && state.currentSeriesIndex < state.series.size()
        && !state.series[state.currentSeriesIndex].sightingShots.isEmpty();
    m_sightingRow->setVisible(state.phase == training::MatchPhase::match && sightingShots);
    {
        // Keeps setChecked() from emitting toggled, so copying the state into the switch is not
        // taken for a press. Signals resume at the end of this block.
        const QSignalBlocker quiet(m_sightingSwitch);
        m_sightingSwitch->setChecked(state.showSightingShots);
    }
    // Drawn at 80 % on small screens.
    const QSize full = m_sightingSwitch->sizeHint();
    // The size is worked out from the size hint, not from the current size, so repeated refreshes
    // do not shrink it step by step. On a screen of 900 by 560, a hint of 50 by 30 becomes 40 by
    // 24.
    const double scale = std::min(screenSize.width(), screenSize.height()) < 600 ? 0.8 : 1.0;
    m_sightingSwitch->setFixedSize(qRound(full.width() * scale), qRound(full.height() * scale));
}

void SoloSideColumn::refreshSeriesGrid(QSizeF screenSize, bool showTotals)
{
    const HomeScreenState& state = m_controller.state;
    // Recovery's stand-ins for lost shots keep their place in the match but have no value to show.
    m_gridSeries = state.series;
    // Works on the member copy, so the placeholders disappear from the grid while the controller's
    // series keep them.
    for (training::Series& series : m_gridSeries) {
        series.shots.removeIf([](const training::Shot& shot) { return shot.isPlaceholder(); });
    }
    // Before the column has a width, 30 % of the screen stands in: a screen 1280 wide gives 384,
    // which the size steps below turn into a scale of 0.9.
    const double gridWidth = width() > 0 ? width() : screenSize.width() * 0.3;
    target::SeriesGrid::Inputs grid;
    // The grid is given a pointer, which is why the filtered list is a member and not a local that
    // would end with this call.
    grid.series = &m_gridSeries;
    grid.currentSeriesIndex = state.currentSeriesIndex;
    grid.showDecimals = state.decimalScoring;
    grid.matchMode = m_controller.mode();
    grid.showSightingRow = state.showSightingShots;
    // Spread mode has no totals in the grid, whatever the switch says.
    grid.showTotals = showTotals && !state.isTxSpread;
    grid.sizeScale = gridWidth < 300 ? 0.8 : (gridWidth < 400 ? 0.9 : 1.0);
    grid.challengerMode = state.isTXTrainerMode;
    // With no event set, the grid is laid out as for 10 m air rifle.
    grid.eventType = m_controller.event().value_or(training::EventType::airRifle10m);
    grid.catchMeMode = state.isCatchMe;
    // The required average is asked for only in catch-me mode; elsewhere it is explicitly empty.
    grid.catchMeRequired
        = state.isCatchMe ? m_controller.modeHooks().catchMeRequiredAverage(m_controller) : std::nullopt;
    grid.spreadMode = state.isTxSpread;
    grid.challengerStage = state.txTrainerStageName;
    grid.spreadThreshold = state.txSpreadThreshold;
    grid.binaryScorer = m_controller.modeHooks().engines().scoreTrainerShot;
    // Created here rather than in the constructor because the grid takes its first inputs when it
    // is built. Later calls only replace the inputs.
    if (!m_seriesGrid) {
        m_seriesGrid = new target::SeriesGrid(grid, m_ticker, this);
        // The grid's empty space takes the screen's background, not the light default.
        QPalette dark = m_seriesGrid->palette();
        dark.setColor(QPalette::Window, soloColours::background);
        dark.setColor(QPalette::Base, soloColours::background);
        m_seriesGrid->setPalette(dark);
        // Added last, so it sits at the bottom, and its stretch gives it the remaining height. The
        // cast holds because the constructor installed a QVBoxLayout; another layout type there
        // would break it.
        static_cast<QVBoxLayout*>(layout())->addWidget(m_seriesGrid, 1);
    } else {
        m_seriesGrid->setInputs(grid);
    }
}

} // namespace tarvex::solo

#include "moc_solo_side_column.cpp"
