#pragma once

#include "modes/ui/tx_challenge_status_panel.h"

#include <optional>

class QLabel;

namespace tarvex::modes
{

class SoloTxSpread;

// The lane's live DI Vedevu row: the stage badge, the streak, and the run's group against its
// threshold. Empty while the adapter's service holds no ladder.
class TxSpreadStatusPanel : public TxChallengeStatusPanel
{
    Q_OBJECT

public:
    TxSpreadStatusPanel(SoloTxSpread& run, QWidget* parent = nullptr);

    // "12.3 / 2.2mm", or "0.0 / - mm" before the run started.
    static QString readoutText(double spread, std::optional<double> threshold);

protected:
    std::optional<LadderNow> ladderNow() const override;
    void refreshMeasure() override;

private:
    SoloTxSpread& m_run;
    QLabel* m_readout = nullptr;
    QLabel* m_caption = nullptr;
};

} // namespace tarvex::modes
