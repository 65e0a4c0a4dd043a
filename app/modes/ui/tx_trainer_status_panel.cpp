/*
 * Shows the hits and misses of the active run in a two-colour counter inside the shared status
 * row. The constructor creates the counter, adds it to the measure layout and then finishes the
 * row; the two overrides read the service, reached through a run that has to outlive the panel.
 */
#include "modes/ui/tx_trainer_status_panel.h"

#include "modes/challenges/spread_trainer/solo_tx_trainer.h"
#include "modes/ui/green_red_counter.h"

#include <QHBoxLayout>

namespace tarvex::modes
{

TxTrainerStatusPanel::TxTrainerStatusPanel(SoloTxTrainer& run, QWidget* parent)
    : TxChallengeStatusPanel(run.service(), QStringLiteral("solo_tx_trainer"), parent)
    , m_run(run)
{
    m_counts = new GreenRedCounter(row());
    m_counts->setObjectName(QStringLiteral("solo_tx_trainer_counts"));
    measureRow()->addWidget(m_counts);
    finishRow();
}

std::optional<TxChallengeStatusPanel::LadderNow> TxTrainerStatusPanel::ladderNow() const
{
    const std::optional<TXTrainerProgress>& progress = m_run.service().progress();
    if (!progress) {
        return std::nullopt;
    }
    return LadderNow { static_cast<std::size_t>(progress->currentStage), progress->currentStreak };
}

void TxTrainerStatusPanel::refreshMeasure()
{
    const std::optional<TXTrainerSession>& run = m_run.service().activeSession();
    m_counts->setFace(rowFace());
    // With no active session both counts go back to 0, clearing the last run's numbers.
    m_counts->setCounts(run ? run->successfulShots : 0, run ? run->failedShots : 0);
}

} // namespace tarvex::modes

#include "moc_tx_trainer_status_panel.cpp"
