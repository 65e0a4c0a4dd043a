#include "solo/views/solo_side_column.h"

#include "shell/responsive_metrics.h"
#include "shell/ui/frame_ticker.h"
#include "solo/screen/home_screen_controller.h"
#include "solo/screen/solo_finals_controller.h"
#include "solo/views/finals_banner.h"
#include "solo/views/finals_banner_texts.h"
#include "solo/views/panel_style.h"
#include "solo/views/phase_control_row.h"
#include "solo/views/score_panel.h"
#include "solo/views/spread_readouts.h"
#include "target/ui/series_grid.h"
#include "training/event_type.h"

#include <QPalette>
#include <QVBoxLayout>

namespace tarvex::solo
{

SoloSideColumn::SoloSideColumn(HomeScreenController& controller, shell::FrameTicker* ticker, QWidget* parent)
    : QWidget(parent)
    , m_controller(controller)
    , m_ticker(ticker)
    , m_finalsBanner(new FinalsBanner(this))
    , m_scorePanel(new ScorePanel(this))
    , m_phaseRow(new PhaseControlRow(controller, this))
{
    setObjectName(QStringLiteral("sideColumn"));
    auto* side = new QVBoxLayout(this);
    side->setContentsMargins(8, 8, 8, 8);
    side->setSpacing(8);
    side->addWidget(m_finalsBanner);
    side->addWidget(m_scorePanel);
    side->addWidget(m_phaseRow);

    connect(m_scorePanel, &ScorePanel::decimalScoringToggled, this, [this](bool on) {
        m_controller.state.decimalScoring = on;
        m_controller.requestUpdate();
    });
    connect(m_scorePanel, &ScorePanel::totalsToggled, this, &SoloSideColumn::totalsToggled);
    connect(m_scorePanel, &ScorePanel::analysisToggled, this, [this](bool on) {
        m_controller.state.showAnalysis = on;
        m_controller.requestUpdate();
    });
}

void SoloSideColumn::refresh(QSizeF screenSize, bool showTotals)
{
    const HomeScreenState& state = m_controller.state;
    const training::MatchMode mode = m_controller.mode();
    const auto metrics = shell::ResponsiveMetrics::of(screenSize);

    std::optional<QString> banner;
    if (training::isFinalsMode(mode) && !state.isRifle3PFinals) {
        if (SoloFinalsController* finals = m_controller.finalsController()) {
            IssfFinalsStage stage;
            stage.phase = finals->phase();
            stage.seriesIndex = state.currentSeriesIndex;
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
    data.player = m_controller.presetPlayer();
    data.shotsFired = m_controller.preset().shotCount - state.shotsRemaining;
    data.shotCount = m_controller.preset().shotCount;
    data.totalScore = state.totalScore;
    data.totalDecimalScore = state.totalDecimalScore;
    if (state.isTxSpread) {
        data.groupSizeMm = currentGroupSize(spreadShots({}, state.series));
        data.spreadThresholdMm = displaySpreadThreshold(0.0, m_controller.event(), std::nullopt);
    }
    data.scale = metrics.isLargeDisplay() ? 1.0 : (metrics.shortestSide() >= 600 ? 0.9 : 0.8);
    m_scorePanel->setData(data);
    refreshSeriesGrid(screenSize, showTotals);
}

void SoloSideColumn::refreshSeriesGrid(QSizeF screenSize, bool showTotals)
{
    const HomeScreenState& state = m_controller.state;
    // Recovery's stand-ins for lost shots keep their place in the match but have no value to show.
    m_gridSeries = state.series;
    for (training::Series& series : m_gridSeries) {
        series.shots.removeIf([](const training::Shot& shot) { return shot.isPlaceholder(); });
    }
    const double gridWidth = width() > 0 ? width() : screenSize.width() * 0.3;
    target::SeriesGrid::Inputs grid;
    grid.series = &m_gridSeries;
    grid.currentSeriesIndex = state.currentSeriesIndex;
    grid.showDecimals = state.decimalScoring;
    grid.matchMode = m_controller.mode();
    grid.showSightingRow = state.showSightingShots;
    grid.showTotals = showTotals && !state.isTxSpread;
    grid.sizeScale = gridWidth < 300 ? 0.8 : (gridWidth < 400 ? 0.9 : 1.0);
    grid.challengerMode = state.isTXTrainerMode;
    grid.eventType = m_controller.event().value_or(training::EventType::airRifle10m);
    grid.catchMeMode = state.isCatchMe;
    grid.spreadMode = state.isTxSpread;
    if (!m_seriesGrid) {
        m_seriesGrid = new target::SeriesGrid(grid, m_ticker, this);
        // The grid's empty space takes the screen's background, not the light default.
        QPalette dark = m_seriesGrid->palette();
        dark.setColor(QPalette::Window, soloColours::background);
        dark.setColor(QPalette::Base, soloColours::background);
        m_seriesGrid->setPalette(dark);
        static_cast<QVBoxLayout*>(layout())->addWidget(m_seriesGrid, 1);
    } else {
        m_seriesGrid->setInputs(grid);
    }
}

} // namespace tarvex::solo
