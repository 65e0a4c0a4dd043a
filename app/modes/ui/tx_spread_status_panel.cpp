/*
 * Fills the measure part of a status row with a spread readout over a caption. The constructor
 * builds both labels and places them in the base's row; ladderNow() and refreshMeasure() then read
 * the run's service afresh on each call, so the panel keeps no copy of the stage, spread or
 * threshold.
 */
#include "modes/ui/tx_spread_status_panel.h"

#include "training/shot_group_stats.h"
#include "modes/challenges/spread_trainer/solo_tx_spread.h"
#include "modes/ui/challenge_result_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace tarvex::modes
{

// The run is held by reference, so it has to outlive the panel. The base gets its service through
// the parameter because m_run is not yet initialised at that point.
TxSpreadStatusPanel::TxSpreadStatusPanel(SoloTxSpread& run, QWidget* parent)
    : TxChallengeStatusPanel(run.service(), QStringLiteral("solo_tx_spread"), parent)
    , m_run(run)
{
    auto* readoutBox = new QVBoxLayout;
    m_readout = new QLabel(row());
    m_readout->setObjectName(QStringLiteral("solo_tx_spread_readout"));
    m_caption = new QLabel(QStringLiteral("Spread / Threshold"), row());
    m_caption->setObjectName(QStringLiteral("solo_tx_spread_readout_caption"));
    auto* caption = m_caption;
    readoutBox->addWidget(m_readout);
    readoutBox->addWidget(caption);
    measureRow()->addLayout(readoutBox);
    finishRow();
}

QString TxSpreadStatusPanel::readoutText(double spread, std::optional<double> threshold)
{
    return QString::number(spread, 'f', 1) + QStringLiteral(" / ")
        + (threshold ? challengeMeasureText(*threshold) : QStringLiteral(" - ")) + QStringLiteral("mm");
}

std::optional<TxChallengeStatusPanel::LadderNow> TxSpreadStatusPanel::ladderNow() const
{
    const std::optional<TXSpreadProgress>& progress = m_run.service().progress();
    if (!progress) {
        return std::nullopt;
    }
    return LadderNow { static_cast<std::size_t>(progress->currentStage), progress->currentStreak };
}

void TxSpreadStatusPanel::refreshMeasure()
{
    const TXSpreadService& service = m_run.service();
    double spread = 0.0;
    std::optional<double> threshold;
    if (m_run.ready() && service.activeSession()) {
        const QList<training::Shot>& shots = service.allShots();
        // A group needs two shots; with none or one the readout stays at 0.0.
        spread = shots.size() >= 2 ? training::groupSizeMm(shots, false) : 0.0;
        threshold = service.spreadThresholdFor();
    }
    m_readout->setText(readoutText(spread, threshold));
    // Red needs a spread strictly above the threshold: 2.3 against 2.2 turns red, 2.2 against 2.2
    // stays white.
    m_readout->setStyleSheet(
        QStringLiteral("color: %1; font-weight: bold;")
            .arg(inkOnRow(threshold && spread > *threshold ? QColor(0xF8, 0x51, 0x49) : QColor(Qt::white))
                     .name()));
    m_caption->setStyleSheet(QStringLiteral("color: %1;").arg(inkOnRow(QColor(0x8B, 0x94, 0x9E)).name()));
}

} // namespace tarvex::modes

#include "moc_tx_spread_status_panel.cpp"
