#include "modes/ui/tx_spread_status_panel.h"

#include "analysis/shot_group_stats.h"
#include "modes/challenges/spread_trainer/solo_tx_spread.h"
#include "modes/ui/challenge_result_dialog.h"
#include "modes/ui/streak_counter.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace tarvex::modes
{

TxSpreadStatusPanel::TxSpreadStatusPanel(SoloTxSpread& run, QWidget* parent)
    : QWidget(parent)
    , m_run(run)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    m_row = new QWidget(this);
    m_row->setObjectName(QStringLiteral("solo_tx_spread_status"));
    auto* inner = new QHBoxLayout(m_row);
    m_badge = new QLabel(m_row);
    m_badge->setObjectName(QStringLiteral("solo_tx_spread_stage_badge"));
    m_streak = new StreakCounter(m_row);
    m_streak->setObjectName(QStringLiteral("solo_tx_spread_streak"));
    auto* readoutBox = new QVBoxLayout;
    m_readout = new QLabel(m_row);
    m_readout->setObjectName(QStringLiteral("solo_tx_spread_readout"));
    auto* caption = new QLabel(QStringLiteral("Spread / Threshold"), m_row);
    caption->setStyleSheet(QStringLiteral("color: #8B949E;"));
    readoutBox->addWidget(m_readout);
    readoutBox->addWidget(caption);
    inner->addWidget(m_badge);
    inner->addWidget(m_streak);
    inner->addLayout(readoutBox);
    inner->addSpacing(12);
    row->addWidget(m_row);
    TXSpreadService& service = m_run.service();
    connect(&service, &TXSpreadService::progressChanged, this, &TxSpreadStatusPanel::refresh);
    connect(&service, &TXSpreadService::activeSessionChanged, this, &TxSpreadStatusPanel::refresh);
    refresh();
}

QString TxSpreadStatusPanel::readoutText(double spread, std::optional<double> threshold)
{
    return QString::number(spread, 'f', 1) + QStringLiteral(" / ")
        + (threshold ? challengeMeasureText(*threshold) : QStringLiteral(" - ")) + QStringLiteral("mm");
}

void TxSpreadStatusPanel::refresh()
{
    const TXSpreadService& service = m_run.service();
    const std::optional<TXSpreadProgress>& progress = service.progress();
    m_row->setVisible(progress.has_value());
    if (!progress) {
        return;
    }
    const auto stage = static_cast<std::size_t>(progress->currentStage);
    const QColor colour = challengeStageColour(stage);
    m_row->setStyleSheet(
        QStringLiteral("QWidget#solo_tx_spread_status { background: %1; border-radius: 8px; }")
            .arg(colour.darker(300).name()));
    m_badge->setText(challengeStageLabelAt(stage).toUpper());
    m_badge->setStyleSheet(QStringLiteral("color: %1; font-weight: bold;").arg(colour.name()));
    m_streak->setStreak(progress->currentStreak, challengeRequiredWinsAt(stage));
    double spread = 0.0;
    std::optional<double> threshold;
    if (m_run.ready() && service.activeSession()) {
        const QList<training::Shot>& shots = service.allShots();
        spread = shots.size() >= 2 ? analysis::groupSizeMm(shots, false) : 0.0;
        threshold = service.spreadThresholdFor();
    }
    m_readout->setText(readoutText(spread, threshold));
    m_readout->setStyleSheet(
        QStringLiteral("color: %1; font-weight: bold;")
            .arg(threshold && spread > *threshold ? QStringLiteral("#F85149") : QStringLiteral("white")));
}

} // namespace tarvex::modes

#include "moc_tx_spread_status_panel.cpp"
