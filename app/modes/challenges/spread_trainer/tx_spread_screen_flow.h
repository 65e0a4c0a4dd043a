#pragma once

#include "modes/challenges/spread_trainer/tx_challenge_desktop.h"
#include "solo/screen/solo_tx_challenge_steps.h"

namespace tarvex::modes
{

// A DI Vedevu run on the solo shooting screen: the player's run at the current stage, every match
// shot measured, the game over 200 ms after a breach and the result after the 60th shot.
class TxSpreadScreenFlow : public solo::SoloTxChallengeSteps
{
    Q_OBJECT

public:
    TxSpreadScreenFlow(solo::HomeScreenController& screen, TXSpreadService& service,
        TxChallengeScreenPresenter presenter, TxChallengeScreenTimings timings);

    void init() override;
    QCoro::Task<> onShot(training::Shot shot) override;
    bool starting() const { return m_starting; }
    std::optional<SpreadState> spreadState() const override;

Q_SIGNALS:
    void initFinished();

private:
    QCoro::Task<> initTxSpread();
    QCoro::Task<> showTxSpreadResult(int streakBefore);

    solo::HomeScreenController& m_screen;
    TXSpreadService& m_service;
    TxChallengeScreenPresenter m_presenter;
    TxChallengeScreenTimings m_timings;
    bool m_starting = false;
};

} // namespace tarvex::modes
