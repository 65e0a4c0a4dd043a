#include "modes/ui/tx_trainer_status_panel.h"

#include "modes/challenges/spread_trainer/solo_tx_trainer.h"
#include "modes/ui/challenge_result_dialog.h"
#include "modes/ui/green_red_counter.h"
#include "modes/ui/streak_counter.h"

#include <QHBoxLayout>
#include <QLabel>

namespace tarvex::modes
{

TxTrainerStatusPanel::TxTrainerStatusPanel(SoloTxTrainer& run, QWidget* parent)
    : QWidget(parent)
    , m_run(run)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    m_row = new QWidget(this);
    m_row->setObjectName(QStringLiteral("solo_tx_trainer_status"));
    auto* inner = new QHBoxLayout(m_row);
    m_badge = new QLabel(m_row);
    m_badge->setObjectName(QStringLiteral("solo_tx_trainer_stage_badge"));
    m_streak = new StreakCounter(m_row);
    m_streak->setObjectName(QStringLiteral("solo_tx_trainer_streak"));
    m_counts = new GreenRedCounter(m_row);
    m_counts->setObjectName(QStringLiteral("solo_tx_trainer_counts"));
    inner->addWidget(m_badge);
    inner->addWidget(m_streak);
    inner->addWidget(m_counts);
    inner->addSpacing(12);
    row->addWidget(m_row);
    TXTrainerService& service = m_run.service();
    connect(&service, &TXTrainerService::progressChanged, this, &TxTrainerStatusPanel::refresh);
    connect(&service, &TXTrainerService::activeSessionChanged, this, &TxTrainerStatusPanel::refresh);
    refresh();
}

void TxTrainerStatusPanel::refresh()
{
    const TXTrainerService& service = m_run.service();
    const std::optional<TXTrainerProgress>& progress = service.progress();
    m_row->setVisible(progress.has_value());
    if (!progress) {
        return;
    }
    const auto stage = static_cast<std::size_t>(progress->currentStage);
    const QColor colour = challengeStageColour(stage);
    m_row->setStyleSheet(
        QStringLiteral("QWidget#solo_tx_trainer_status { background: %1; border-radius: 8px; }")
            .arg(colour.darker(300).name()));
    m_badge->setText(challengeStageLabelAt(stage).toUpper());
    m_badge->setStyleSheet(QStringLiteral("color: %1; font-weight: bold;").arg(colour.name()));
    m_streak->setStreak(progress->currentStreak, challengeRequiredWinsAt(stage));
    const std::optional<TXTrainerSession>& run = service.activeSession();
    m_counts->setCounts(run ? run->successfulShots : 0, run ? run->failedShots : 0);
}

} // namespace tarvex::modes

#include "moc_tx_trainer_status_panel.cpp"
