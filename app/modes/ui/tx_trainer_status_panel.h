#pragma once

#include "modes/ui/tx_challenge_status_panel.h"

namespace tarvex::modes
{

class GreenRedCounter;
class SoloTxTrainer;

// The lane's live VE Divodavodo row: the stage badge, the streak, and the run's GREEN and RED
// counts. Empty while the adapter's service holds no ladder.
class TxTrainerStatusPanel : public TxChallengeStatusPanel
{
    Q_OBJECT

public:
    TxTrainerStatusPanel(SoloTxTrainer& run, QWidget* parent = nullptr);

protected:
    std::optional<LadderNow> ladderNow() const override;
    void refreshMeasure() override;

private:
    SoloTxTrainer& m_run;
    GreenRedCounter* m_counts = nullptr;
};

} // namespace tarvex::modes
